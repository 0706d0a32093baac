// The console as the sink of the models' warnings: typosim's way of showing
// them, each line among the program's other output.
#ifndef TYPOSIM_SIMULATION_CONSOLE_WARNINGS_H_
#define TYPOSIM_SIMULATION_CONSOLE_WARNINGS_H_

#include <string_view>

#include "models/warning_sink.h"

namespace typosim {

// Writes each line to std::cout, ends it and flushes it.
class ConsoleWarnings final : public WarningSink {
 public:
  void warn(std::string_view line) override;
};

}  // namespace typosim

#endif  // TYPOSIM_SIMULATION_CONSOLE_WARNINGS_H_
