// typolab correct: the lexicon words a typist most likely meant.
#ifndef TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
#define TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_

#include "typolab/subcommand.h"

extern const Subcommand correctSubcommand;

#endif  // TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
