// Comparing doubles bit for bit, for results that must be the very same
// number and not merely close.
#ifndef TYPOSIM_TESTING_SAME_BITS_H_
#define TYPOSIM_TESTING_SAME_BITS_H_

#include <cstdint>
#include <cstring>

namespace typosim {

// Whether `a` and `b` have the same bits (so 0.0 and -0.0 differ, and a NaN
// equals its own copy).
inline bool sameBits(double a, double b) {
  std::uint64_t x;
  std::uint64_t y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

}  // namespace typosim

#endif  // TYPOSIM_TESTING_SAME_BITS_H_
