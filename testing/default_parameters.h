// Starting a test from the default model parameters.
#ifndef TYPOSIM_TESTING_DEFAULT_PARAMETERS_H_
#define TYPOSIM_TESTING_DEFAULT_PARAMETERS_H_

#include "models/parameters.h"

// Puts the six model parameters of the global record back to their defaults.
inline void restoreDefaultParameters() { modelParameters = defaultModelParameters; }

#endif  // TYPOSIM_TESTING_DEFAULT_PARAMETERS_H_
