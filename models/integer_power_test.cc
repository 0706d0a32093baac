// Tests of integerPower, the source of every model weight.
#include "models/integer_power.h"

#include <climits>
#include <cmath>
#include <limits>

#include "gtest/gtest.h"

namespace typosim {

namespace {

TEST(IntegerPowerTest, PowersOfTwoAreExact) {
  // These are the exponents of the normal powers of two, so squaring and the final reciprocal both
  // stay exact and the comparison can demand equality.
  for (int k = -1022; k <= 1023; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(integerPower(2.0, k), std::ldexp(1.0, k));
  }
}

struct PowerCase {
  double x;
  int k;
  double expected;
};

TEST(IntegerPowerTest, ZeroNegativeAndExtremeExponents) {
  const double inf = std::numeric_limits<double>::infinity();
  // An exponent of 0 skips the squaring loop, so even NaN gives 1. INT_MIN has the magnitude 2^31,
  // which is even, so -1 gives 1; for 2 the squaring reaches infinity, whose reciprocal is 0.
  const PowerCase cases[] = {
      {3.0, 5, 243.0},
      {-2.0, 3, -8.0},
      {0.5, -2, 4.0},
      {10.0, -1, 0.1},
      {7.0, 0, 1.0},
      {0.0, 0, 1.0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 1.0},
      {0.0, -1, inf},
      {0.0, 3, 0.0},
      {1.0, INT_MIN, 1.0},
      {-1.0, INT_MIN, 1.0},
      {-1.0, INT_MAX, -1.0},
      {2.0, INT_MIN, 0.0},
      {2.0, INT_MAX, inf},
  };
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " ^ " << c.k);
    EXPECT_EQ(integerPower(c.x, c.k), c.expected);
  }
}

}  // namespace

}  // namespace typosim
