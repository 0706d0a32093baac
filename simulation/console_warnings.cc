// The console as the sink of the models' warnings.
#include "simulation/console_warnings.h"

#include <iostream>

namespace typosim {

void ConsoleWarnings::warn(std::string_view line) { std::cout << line << std::endl; }

}  // namespace typosim
