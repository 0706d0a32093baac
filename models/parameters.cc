// The one record of the model parameters.
#include "models/parameters.h"

ModelParameters modelParameters = defaultModelParameters;
