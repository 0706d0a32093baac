// Seeds chosen by the value their first draw gives.
#ifndef TYPOSIM_TESTING_SEED_INVERSION_H_
#define TYPOSIM_TESTING_SEED_INVERSION_H_

#include <cstdint>

namespace typosim {

// A seed whose first draw is k (0 <= k <= 32767): the state k << 16 taken one
// generator step back, the multiplier being odd and so invertible mod 2^32.
std::uint32_t seedForFirstDraw(int k);

}  // namespace typosim

#endif  // TYPOSIM_TESTING_SEED_INVERSION_H_
