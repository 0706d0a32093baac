// The program's one pseudo-random generator: the same sequence on every
// platform for the same seed.
#ifndef TYPOSIM_MODELS_RANDOM_GENERATOR_H_
#define TYPOSIM_MODELS_RANDOM_GENERATOR_H_

#include <cstdint>

// nextRandom() gives the values 0 to randomValueCount - 1.
const int randomValueCount = 32768;

// Sets the generator's state to `seed`.
void seedRandomGenerator(std::uint32_t seed);

// Advances the state (state * 214013 + 2531011 modulo 2^32) and returns its
// bits 16 to 30, a value from 0 to 32767. Seed 1 gives 41, 18467, 6334, ...
int nextRandom();

#endif  // TYPOSIM_MODELS_RANDOM_GENERATOR_H_
