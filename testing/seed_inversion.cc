// Seeds chosen by the value their first draw gives.
#include "testing/seed_inversion.h"

namespace typosim {

std::uint32_t seedForFirstDraw(int k) {
  const std::uint32_t multiplier = 214013u;
  std::uint32_t inverse = multiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2u - multiplier * inverse;
  return ((static_cast<std::uint32_t>(k) << 16) - 2531011u) * inverse;
}

}  // namespace typosim
