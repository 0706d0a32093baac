// Seeds chosen by the value their first draw gives.
#include "testing/seed_inversion.h"

#include "models/random_generator.h"

namespace typosim {

std::uint32_t seedForFirstDraw(int k) {
  std::uint32_t inverse = randomMultiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2u - randomMultiplier * inverse;
  return ((static_cast<std::uint32_t>(k) << 16) - randomIncrement) * inverse;
}

}  // namespace typosim
