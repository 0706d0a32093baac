// typolab score: how likely the model finds each typing of a word.
#ifndef TYPOSIM_TYPOLAB_SCORE_COMMAND_H_
#define TYPOSIM_TYPOLAB_SCORE_COMMAND_H_

#include "typolab/subcommand.h"

namespace typosim {

extern const Subcommand scoreSubcommand;

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_SCORE_COMMAND_H_
