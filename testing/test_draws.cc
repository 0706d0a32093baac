// The draws of in-process tests of typosim's typing.
#include "testing/test_draws.h"

#include "simulation/console_warnings.h"

namespace typosim {

DrawState& testDraws() {
  static ConsoleWarnings console;
  static DrawState draws = [] {
    DrawState state;
    state.warnings = &console;
    return state;
  }();
  return draws;
}

}  // namespace typosim
