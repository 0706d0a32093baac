// Entry point: seeds the generator once and runs the menu loop.
#include <cstdint>
#include <ctime>
#include <iostream>

#include "app/commands.h"
#include "console/channels.h"
#include "models/random_generator.h"

int main() {
  // Every line is flushed where it ends; the C streams are never used.
  std::ios::sync_with_stdio(false);
  initConsole();
  seedRandomGenerator(static_cast<std::uint32_t>(std::time(nullptr)));
  runMenuLoop();
  return 0;
}
