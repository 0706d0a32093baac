// Tests of the spelling model's initial and transition tables.
#include "models/spelling_model.h"

#include <string>
#include <vector>

#include "console/number_format.h"
#include "gtest/gtest.h"
#include "models/parameters.h"
#include "testing/captured_output.h"
#include "testing/default_parameters.h"

namespace {

const int kInitial = -1;  // stands for the initial table in a case
const double kUntouched = -7.0;

struct SpellingCase {
  double P_moveOn;
  double deg_sp;
  int count;         // letters of the initial table, or size of the transition
  int currentState;  // kInitial for the initial table
  std::vector<std::string> expected;
  bool sumsToOne;  // exactly 1 when summed in index order
};

// Builds the case's table in a buffer two entries longer, and checks that
// the two extra entries stay as they were.
std::vector<double> buildTable(const SpellingCase& c) {
  std::vector<double> buffer(c.count + 2, kUntouched);
  if (c.currentState == kInitial) {
    getInitialPrTable(buffer.data(), c.count);
  } else {
    getTransitionPrTable(buffer.data(), c.count, c.currentState);
  }
  EXPECT_EQ(buffer[c.count], kUntouched);
  EXPECT_EQ(buffer[c.count + 1], kUntouched);
  buffer.resize(c.count);
  return buffer;
}

class SpellingModelTest : public ::testing::Test {
 protected:
  void SetUp() override { restoreDefaultParameters(); }
  void TearDown() override { restoreDefaultParameters(); }
};

TEST_F(SpellingModelTest, TablesPrintAsExpected) {
  const SpellingCase cases[] = {
      // "his" and "right" at the defaults.
      {0.8, 2.0, 3, kInitial, {"0.571429", "0.285714", "0.142857"}, true},
      {0.8, 2.0, 4, 0, {"0.2", "0.457143", "0.228571", "0.114286"}, true},
      {0.8, 2.0, 4, 1, {"0", "0.2", "0.533333", "0.266667"}, true},
      {0.8, 2.0, 4, 2, {"0", "0", "0.2", "0.8"}, true},
      {0.8, 2.0, 5, kInitial, {"0.516129", "0.258065", "0.129032", "0.0645161", "0.0322581"}, true},
      {0.8, 2.0, 6, 0, {"0.2", "0.412903", "0.206452", "0.103226", "0.0516129", "0.0258065"}, true},
      {0.8, 2.0, 6, 1, {"0", "0.2", "0.426667", "0.213333", "0.106667", "0.0533333"}, true},
      {0.8, 2.0, 6, 2, {"0", "0", "0.2", "0.457143", "0.228571", "0.114286"}, true},
      {0.8, 2.0, 6, 3, {"0", "0", "0", "0.2", "0.533333", "0.266667"}, true},
      {0.8, 2.0, 6, 4, {"0", "0", "0", "0", "0.2", "0.8"}, true},
      // A one-letter word.
      {0.8, 2.0, 1, kInitial, {"1"}, true},
      {0.8, 2.0, 2, 0, {"0.2", "0.8"}, true},
      // No later state: the sum of weights stays 0 and is never divided by.
      {0.8, 2.0, 4, 3, {"0", "0", "0", "0.2"}, false},
      // Nothing to fill.
      {0.8, 2.0, 0, kInitial, {}, false},
      {0.8, 2.0, 0, 0, {}, false},
      // Other parameters.
      {0.7, 2.0, 4, 1, {"0", "0.3", "0.466667", "0.233333"}, false},
      {0.8, 1.0, 3, kInitial, {"0.333333", "0.333333", "0.333333"}, false},
      {0.8, 1.0, 5, 1, {"0", "0.2", "0.266667", "0.266667", "0.266667"}, false},
      {0.8, 3.0, 3, kInitial, {"0.692308", "0.230769", "0.0769231"}, false},
      {0.8, 0.5, 3, kInitial, {"0.142857", "0.285714", "0.571429"}, false},
      {0.8, 0.0, 3, kInitial, {"nan", "nan", "nan"}, false},
      {0.8, 0.0, 4, 1, {"0", "0.2", "nan", "nan"}, false},
  };
  for (const SpellingCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "P_moveOn " << c.P_moveOn << ", deg_sp " << c.deg_sp
                                      << ", count " << c.count << ", state " << c.currentState);
    // The defaults are a record of their own: 1 - 0.8 is not 0.2 in double.
    restoreDefaultParameters();
    if (c.P_moveOn != defaultModelParameters.P_moveOn) setMoveOn(modelParameters, c.P_moveOn);
    modelParameters.deg_sp = c.deg_sp;
    CapturedOutput output;
    std::vector<double> table = buildTable(c);
    std::vector<std::string> printed;
    double sum = 0.0;
    for (double entry : table) {
      printed.push_back(formatNumber(entry));
      sum = sum + entry;
    }
    EXPECT_EQ(printed, c.expected);
    if (c.sumsToOne) {
      EXPECT_EQ(sum, 1.0);
    }
    EXPECT_EQ(output.text(), "");
  }
}

TEST_F(SpellingModelTest, LastLetterMovesOnToTheEndWithExactlyPMoveOn) {
  for (int size = 2; size <= 8; ++size) {
    std::vector<double> table(size);
    getTransitionPrTable(table.data(), size, size - 2);
    EXPECT_EQ(table[size - 2], modelParameters.P_repeat);
    EXPECT_EQ(table[size - 1], modelParameters.P_moveOn);
  }
}

}  // namespace
