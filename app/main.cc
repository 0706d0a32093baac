// Entry point: seeds the generator once and runs the menu loop.
#include <cstdint>
#include <ctime>
#include <iostream>

#include "app/commands.h"
#include "app/program_draws.h"
#include "console/channels.h"

int main() {
  using namespace typosim;
  // Standard output goes through std::cout alone (the console's checked
  // buffer), which need not keep in step with C's stdout: C's streams serve
  // only files (the typed article's, a keyboard layout), never the standard
  // streams.
  std::ios::sync_with_stdio(false);
  initConsole();
  programDraws().generator.state = static_cast<std::uint32_t>(std::time(nullptr));
  runMenuLoop();
  return 0;
}
