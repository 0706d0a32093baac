// The probability models of the typist: parameters, the keyboard and
// spelling models, the table store, the sampler and its
// generator, typosim's draws, and the probability of a typed string.
#ifndef TYPOSIM_MODELS_MODELS_H_
#define TYPOSIM_MODELS_MODELS_H_

#include "models/alphabet.h"
#include "models/channel_tables.h"
#include "models/corrector.h"
#include "models/integer_power.h"
#include "models/keyboard_model.h"
#include "models/lexicon.h"
#include "models/parameter_fitting.h"
#include "models/parameters.h"
#include "models/probability_table.h"
#include "models/random_generator.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "models/table_store.h"
#include "models/typing_probability.h"
#include "models/typing_tables.h"
#include "models/typist_draws.h"
#include "models/warning_sink.h"
#endif  // TYPOSIM_MODELS_MODELS_H_
