// The pseudo-random generator of the models: the same sequence on every
// platform for the same seed. Each caller owns its generators (one per
// thread that draws) and passes one to every draw.
#ifndef TYPOSIM_MODELS_RANDOM_GENERATOR_H_
#define TYPOSIM_MODELS_RANDOM_GENERATOR_H_

#include <cstdint>

namespace typosim {

// nextRandom gives the values 0 to randomValueCount - 1.
const int randomValueCount = 32768;

// A generator's whole state: a seed is a state.
struct RandomGenerator {
  std::uint32_t state;
};

// One step of the generator: state * randomMultiplier + randomIncrement,
// modulo 2^32.
constexpr std::uint32_t randomMultiplier = 214013u;
constexpr std::uint32_t randomIncrement = 2531011u;

// The value that a generator state gives: its bits 16 to 30, 0 to 32767.
inline int randomValueOf(std::uint32_t state) { return static_cast<int>((state >> 16) & 0x7fffu); }

// Advances `generator` one step and returns the new state's value. Seed 1
// gives 41, 18467, 6334, ...
inline int nextRandom(RandomGenerator& generator) {
  generator.state = generator.state * randomMultiplier + randomIncrement;
  return randomValueOf(generator.state);
}

// What two calls of nextRandom give, in order, the second state computed
// from the first's predecessor directly (one step of multiplier^2 and
// increment * (multiplier + 1), modulo 2^32), so that neither waits on the
// other.
struct TwoRandomValues {
  int first;
  int second;
};
inline TwoRandomValues nextTwoRandom(RandomGenerator& generator) {
  std::uint32_t start = generator.state;
  std::uint32_t first = start * randomMultiplier + randomIncrement;
  generator.state =
      start * (randomMultiplier * randomMultiplier) + randomIncrement * (randomMultiplier + 1u);
  return {randomValueOf(first), randomValueOf(generator.state)};
}

}  // namespace typosim

#endif  // TYPOSIM_MODELS_RANDOM_GENERATOR_H_
