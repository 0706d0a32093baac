// The in-process test helpers together, for tests that include them as one;
// each has its own header, which a test includes for what it uses.
#ifndef TYPOSIM_TESTING_CAPTURE_H_
#define TYPOSIM_TESTING_CAPTURE_H_

#include "testing/captured_output.h"
#include "testing/default_parameters.h"
#include "testing/scripted_input.h"
#include "testing/seed_inversion.h"

#endif  // TYPOSIM_TESTING_CAPTURE_H_
