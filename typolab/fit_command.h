// typolab fit: the parameters that best explain pairs of words and typings.
#ifndef TYPOSIM_TYPOLAB_FIT_COMMAND_H_
#define TYPOSIM_TYPOLAB_FIT_COMMAND_H_

#include "typolab/subcommand.h"

namespace typosim {

extern const Subcommand fitSubcommand;

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_FIT_COMMAND_H_
