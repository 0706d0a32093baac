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

// Advances `generator` (state * 214013 + 2531011 modulo 2^32) and returns the
// new state's bits 16 to 30, a value from 0 to 32767. Seed 1 gives 41, 18467,
// 6334, ...
inline int nextRandom(RandomGenerator& generator) {
  generator.state = generator.state * 214013u + 2531011u;
  return static_cast<int>((generator.state >> 16) & 0x7fffu);
}

}  // namespace typosim

#endif  // TYPOSIM_MODELS_RANDOM_GENERATOR_H_
