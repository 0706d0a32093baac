// typosim's typist: its record, generator, kept tables and console sink.
#include "app/program_draws.h"

#include "simulation/console_warnings.h"

namespace typosim {

namespace {

DrawState makeProgramDraws() {
  static ConsoleWarnings console;
  DrawState draws;
  draws.warnings = &console;
  return draws;
}

}  // namespace

DrawState& programDraws() {
  static DrawState draws = makeProgramDraws();
  return draws;
}

}  // namespace typosim
