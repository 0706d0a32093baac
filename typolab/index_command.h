// typolab index: a word list compiled into a lexicon index that typolab
// correct reads in place.
#ifndef TYPOSIM_TYPOLAB_INDEX_COMMAND_H_
#define TYPOSIM_TYPOLAB_INDEX_COMMAND_H_

#include "typolab/subcommand.h"

namespace typosim {

extern const Subcommand indexSubcommand;

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_INDEX_COMMAND_H_
