// typolab type: any text with every word typed by the model.
#ifndef TYPOSIM_TYPOLAB_TYPE_COMMAND_H_
#define TYPOSIM_TYPOLAB_TYPE_COMMAND_H_

#include "typolab/subcommand.h"

namespace typosim {

extern const Subcommand typeSubcommand;

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_TYPE_COMMAND_H_
