// Entry point: seeds the generator once and runs the menu loop.
#include <cstdint>
#include <ctime>

#include "app/commands.h"
#include "models/models.h"

int main() {
  initConsole();
  seedRandomGenerator(static_cast<std::uint32_t>(std::time(nullptr)));
  runMenuLoop();
  return 0;
}
