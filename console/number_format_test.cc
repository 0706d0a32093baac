// Tests of the number format shared by the console and the output files.
#include "console/number_format.h"

#include <cmath>
#include <limits>

#include "gtest/gtest.h"

namespace typosim {

namespace {

struct FormatCase {
  double value;
  const char* text;
};

TEST(NumberFormatTest, GeneralNotationWithThreeDigitExponents) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // These rows sit on the edges of the format. 999999.5 rounds to 1000000 at six digits, so it
  // turns scientific while 999999 stays plain, and 0.0001 is the last power of ten written without
  // an exponent. The NaN with its sign bit set must still print as "nan", since formatNumber tests
  // for NaN before it looks at any sign.
  const FormatCase cases[] = {
      {0.6, "0.6"},
      {2.0, "2"},
      {1.0 / 3, "0.333333"},
      {0.0001, "0.0001"},
      {0.00001, "1e-005"},
      {2.44185e-05, "2.44185e-005"},
      {123456.0, "123456"},
      {999999.0, "999999"},
      {999999.5, "1e+006"},
      {1e6, "1e+006"},
      {1.80177e+015, "1.80177e+015"},
      {1e+100, "1e+100"},
      {1e-300, "1e-300"},
      {-0.5, "-0.5"},
      {-2.44185e-05, "-2.44185e-005"},
      {0.0, "0"},
      {nan, "nan"},
      {std::copysign(nan, -1.0), "nan"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatNumber(c.value), c.text);
  }
}

}  // namespace

}  // namespace typosim
