// typolab correct: the lexicon words a typist most likely meant.
#ifndef TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
#define TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_

#include "typolab/subcommand.h"

namespace typosim {

extern const Subcommand correctSubcommand;

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
