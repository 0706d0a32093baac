// Tests of the spelling model's initial and transition tables.
#include "models/spelling_model.h"

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "gtest/gtest.h"
#include "models/parameters.h"
#include "testing/captured_output.h"
#include "testing/same_bits.h"

namespace typosim {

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
std::vector<double> buildTable(const ModelParameters& parameters, const SpellingCase& c) {
  std::vector<double> buffer(c.count + 2, kUntouched);
  if (c.currentState == kInitial) {
    buildInitialPrTable(parameters, buffer.data(), c.count);
  } else {
    buildTransitionPrTable(parameters, buffer.data(), c.count, c.currentState);
  }
  EXPECT_EQ(buffer[c.count], kUntouched);
  EXPECT_EQ(buffer[c.count + 1], kUntouched);
  buffer.resize(c.count);
  return buffer;
}

TEST(SpellingModelTest, TablesPrintAsExpected) {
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
    ModelParameters parameters = defaultModelParameters;
    if (c.P_moveOn != defaultModelParameters.P_moveOn) setMoveOn(parameters, c.P_moveOn);
    parameters.deg_sp = c.deg_sp;
    CapturedOutput output;
    std::vector<double> table = buildTable(parameters, c);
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

TEST(SpellingModelTest, LastLetterMovesOnToTheEndWithExactlyPMoveOn) {
  for (int size = 2; size <= 8; ++size) {
    std::vector<double> table(size);
    buildTransitionPrTable(defaultModelParameters, table.data(), size, size - 2);
    EXPECT_EQ(table[size - 2], defaultModelParameters.P_repeat);
    EXPECT_EQ(table[size - 1], defaultModelParameters.P_moveOn);
  }
}

// The finite builders' table: the initial table of n letters (currentState
// kInitial) or the transition table of an n-letter word from currentState.
std::vector<double> finiteTable(const ModelParameters& parameters, int n, int currentState) {
  std::vector<double> table(n + 1);
  if (currentState == kInitial) {
    buildFiniteInitialPrTable(parameters, table.data(), n);
    table.resize(n);
  } else {
    buildFiniteTransitionPrTable(parameters, table.data(), n + 1, currentState);
  }
  return table;
}

// The chance of moving k of `ahead` states ahead, from the logarithms of the
// weights in long double: an account independent of the builders'.
double skipChance(double deg_sp, int k, int ahead) {
  long double logDegree = std::log(static_cast<long double>(deg_sp));
  long double heaviest = deg_sp >= 1.0 ? -logDegree : -ahead * logDegree;
  long double sum = 0.0L;
  for (int i = 1; i <= ahead; ++i) sum += std::exp(-i * logDegree - heaviest);
  return static_cast<double>(std::exp(-k * logDegree - heaviest) / sum);
}

TEST(SpellingModelTest, FiniteTablesAreThePlainOnesWhereTheirPowersAreNormal) {
  ModelParameters parameters = defaultModelParameters;
  for (double deg_sp : {2.0, 0.5, 1.0, 1e-3, 1e3, 1.7}) {
    parameters.deg_sp = deg_sp;
    for (int n : {1, 2, 7, 99}) {
      for (int state : {kInitial, 0, n - 1}) {
        SCOPED_TRACE(::testing::Message() << deg_sp << " " << n << " " << state);
        std::vector<double> plain(n + 1);
        if (state == kInitial) {
          buildInitialPrTable(parameters, plain.data(), n);
          plain.resize(n);
        } else {
          buildTransitionPrTable(parameters, plain.data(), n + 1, state);
        }
        std::vector<double> finite = finiteTable(parameters, n, state);
        for (size_t j = 0; j < plain.size(); ++j) EXPECT_TRUE(sameBits(finite[j], plain[j])) << j;
      }
    }
  }
}

TEST(SpellingModelTest, FiniteTablesAtExtremeDegreesAreTheModelsChances) {
  // The plain powers overflow or underflow at each of these for long words
  // (0.0005^-99, 1e-300^-2, 1e300^-2); the tables must still be the model's
  // chances, to within rounding, summing to 1 and P_moveOn.
  ModelParameters parameters = defaultModelParameters;
  for (double deg_sp : {DBL_TRUE_MIN, 1e-310, 1e-300, 1e-30, 0.0005, 0.9, 1e30, 1e300, DBL_MAX}) {
    parameters.deg_sp = deg_sp;
    for (int n : {1, 2, 12, 99}) {
      for (int state : {kInitial, 0, n / 2}) {
        SCOPED_TRACE(::testing::Message() << deg_sp << " " << n << " " << state);
        std::vector<double> table = finiteTable(parameters, n, state);
        int first = state == kInitial ? 0 : state + 1;
        double share = state == kInitial ? 1.0 : parameters.P_moveOn;
        double sum = 0.0;
        for (size_t j = first; j < table.size(); ++j) {
          double expected = share * skipChance(deg_sp, j + 1 - first, table.size() - first);
          ASSERT_TRUE(std::isfinite(table[j])) << j;
          EXPECT_NEAR(table[j], expected, 1e-13 * expected + 4 * DBL_TRUE_MIN) << j;
          sum += table[j];
        }
        EXPECT_NEAR(sum, share, 1e-14);
      }
    }
  }
}

}  // namespace

}  // namespace typosim
