// The program's one global pseudo-random generator.
#include "models/random_generator.h"

namespace {
RandomGenerator programGenerator = {1u};
}  // namespace

void seedRandomGenerator(std::uint32_t seed) { programGenerator.state = seed; }

int nextRandom() { return nextRandom(programGenerator); }
