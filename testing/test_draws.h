// The draws of in-process tests of typosim's typing: one state for the tests
// of a program, its warnings on the console as typosim shows them.
#ifndef TYPOSIM_TESTING_TEST_DRAWS_H_
#define TYPOSIM_TESTING_TEST_DRAWS_H_

#include <cstdint>

#include "models/random_generator.h"
#include "models/typist_draws.h"

namespace typosim {

// The tests' state; a test sets its record and seed before it types.
DrawState& testDraws();

// Sets the tests' generator to `seed`.
inline void seedDraws(std::uint32_t seed) { testDraws().generator.state = seed; }

// The next value of the tests' generator.
inline int nextDrawValue() { return nextRandom(testDraws().generator); }

}  // namespace typosim

#endif  // TYPOSIM_TESTING_TEST_DRAWS_H_
