// Tests of typosim's draws: they follow the caller's record from the very
// next draw, longer words than the kept ones draw as the direct draw, and
// warnings go to the caller's sink, never to the console.
#include "models/typist_draws.h"

#include <vector>

#include "gtest/gtest.h"
#include "models/parameters.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "testing/captured_output.h"
#include "testing/collected_warnings.h"
#include "testing/seed_inversion.h"

namespace typosim {

namespace {

class TypistDrawsTest : public ::testing::Test {
 protected:
  TypistDrawsTest() { draws_.warnings = &warnings_; }
  void seedFirstDraw(int k) { draws_.generator.state = seedForFirstDraw(k); }
  CollectedWarnings warnings_;
  DrawState draws_;
};

TEST_F(TypistDrawsTest, AChangeOfTheRecordAppliesToTheVeryNextDraw) {
  seedFirstDraw(0);
  EXPECT_EQ(typeOneChar(draws_, 'q'), 'a');  // grid point 0 selects the first drawable key
  setHit(draws_.parameters, 1.0);
  for (int k : {0, 500, 1000}) {
    seedFirstDraw(k);
    EXPECT_EQ(typeOneChar(draws_, 'q'), 'q') << k;
  }
  setHit(draws_.parameters, 0.0);
  for (int k : {0, 500, 1000}) {
    seedFirstDraw(k);
    EXPECT_NE(typeOneChar(draws_, 'q'), 'q') << k;
  }
  setMoveOn(draws_.parameters, 0.0);
  for (int k : {0, 1000}) {
    seedFirstDraw(k);
    EXPECT_EQ(drawNextState(draws_, 4, 1), 1) << k;
  }
}

// Words beyond the cap draw from tables built for the draw: the same index
// and the same generator value as the direct draw from the built table.
TEST_F(TypistDrawsTest, WordsBeyondTheCapDrawAsTheDirectDraw) {
  const int n = maxWordLength + 50;
  std::vector<double> initial(n), transition(n + 1);
  buildInitialPrTable(draws_.parameters, initial.data(), n);
  buildTransitionPrTable(draws_.parameters, transition.data(), n + 1, 7);
  for (int k : {0, 1, 400, 735, 1000, 32767}) {
    SCOPED_TRACE(k);
    RandomGenerator direct = {seedForFirstDraw(k)};
    const int expectedInitial = sampleFromPrTable(initial.data(), n, direct, warnings_);
    const int expectedNext = sampleFromPrTable(transition.data(), n + 1, direct, warnings_);
    seedFirstDraw(k);
    EXPECT_EQ(drawInitialState(draws_, n), expectedInitial);
    EXPECT_EQ(drawNextState(draws_, n + 1, 7), expectedNext);
    EXPECT_EQ(draws_.generator.state, direct.state);
  }
}

// The keyboard's and the sampler's warnings, in the order typosim shows them,
// reach the sink alone.
TEST_F(TypistDrawsTest, WarningsGoToTheSinkInTheirOrder) {
  CapturedOutput console;
  draws_.parameters.P_hit = 0.9;  // beside P_miss 0.4: every letter's table sums to 1.3
  typeOneChar(draws_, 'Q');
  EXPECT_EQ(warnings_.text(),
            "[q]:Wrong:Sum of all probabilities is not 1.0, but1.3\n"
            "Something is wrong with a random sampleing\n"
            "The sum of all probabilities in the table is 1.3\n");
  draws_.parameters = defaultModelParameters;
  CollectedWarnings comma;
  draws_.warnings = &comma;
  typeOneChar(draws_, ',');
  EXPECT_EQ(comma.text().rfind("The simulated 1D keyboard only supports the English alphbet\n"
                               "[,]:Wrong:Sum of all probabilities is not 1.0, but",
                               0),
            0u)
      << comma.text();
  EXPECT_EQ(console.text(), "");
}

}  // namespace

}  // namespace typosim
