// The program's one pseudo-random generator.
#include "models/random_generator.h"

#include <random>

namespace {
// Modulus 0 stands for 2^32, the wrap-around of a 32-bit state.
std::linear_congruential_engine<std::uint32_t, 214013u, 2531011u, 0u> generator(1u);
}  // namespace

void seedRandomGenerator(std::uint32_t seed) { generator.seed(seed); }

int nextRandom() { return static_cast<int>((generator() >> 16) & 0x7fffu); }
