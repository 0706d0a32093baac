// Tests of the setters that keep each model's complement.
#include "models/parameters.h"

#include "gtest/gtest.h"

namespace typosim {

namespace {

TEST(ParameterSettersTest, KeepTheComplementAndNothingElse) {
  const double values[] = {0.7, 0.0, 1.0, 1.5, -2.0, 1e-300};
  for (double value : values) {
    SCOPED_TRACE(value);
    ModelParameters spelling = defaultModelParameters;
    setMoveOn(spelling, value);
    EXPECT_EQ(spelling.P_moveOn, value);
    EXPECT_EQ(spelling.P_repeat, 1 - value);
    ModelParameters keyboard = defaultModelParameters;
    setHit(keyboard, value);
    EXPECT_EQ(keyboard.P_hit, value);
    EXPECT_EQ(keyboard.P_miss, 1 - value);
    // The other model's fields and both degrees stay as they were.
    EXPECT_EQ(spelling.P_hit, defaultModelParameters.P_hit);
    EXPECT_EQ(spelling.P_miss, defaultModelParameters.P_miss);
    EXPECT_EQ(keyboard.P_repeat, defaultModelParameters.P_repeat);
    EXPECT_EQ(keyboard.P_moveOn, defaultModelParameters.P_moveOn);
    EXPECT_EQ(spelling.deg_sp, 2.0);
    EXPECT_EQ(keyboard.deg_kb, 2.0);
  }
}

}  // namespace

}  // namespace typosim
