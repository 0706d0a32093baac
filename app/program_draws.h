// typosim's typist: the parameter record the dialogs set, the generator seeded
// at start, the tables kept for the record, and the console as the sink of
// the models' warnings.
#ifndef TYPOSIM_APP_PROGRAM_DRAWS_H_
#define TYPOSIM_APP_PROGRAM_DRAWS_H_

#include "models/typist_draws.h"

namespace typosim {

// The one state of the program's draws, its warnings on the console. Its
// record starts at the defaults; only the reset dialogs change it.
DrawState& programDraws();

}  // namespace typosim

#endif  // TYPOSIM_APP_PROGRAM_DRAWS_H_
