// Tests of the probability of a typing and its most likely path: against the
// spelling chain alone, on paths that a certain hit leaves no choice about,
// on other characters, and the log forms where the plain ones underflow
// (every path one by one: models/trellis_test.cc).
#include "models/typing_probability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/parameters.h"
#include "testing/captured_output.h"
#include "testing/path_brute_force.h"

namespace typosim {

namespace {

// The record the tests below type under; each test starts at the defaults.
ModelParameters record = defaultModelParameters;

const TableFlavour flavours[] = {TableFlavour::kModel, TableFlavour::kRealised};

WordTables wordTables(const std::string& word, TableFlavour flavour) {
  return wordTablesOf(record, word, flavour);
}

class TypingProbabilityTest : public ::testing::Test {
 protected:
  void SetUp() override { record = defaultModelParameters; }
  void TearDown() override { record = defaultModelParameters; }

  static void setHitCertain() { setHit(record, 1.0); }
};

// Typing ends within three characters with the chance that the spelling
// chain alone gives; every keyboard table sums to 1 over the letters, so the
// probabilities of all typed strings of up to three letters add up to it.
TEST_F(TypingProbabilityTest, StringsUpToThreeLettersSumToTheChainEndingWithinThree) {
  const std::vector<std::string> typed = stringsOver("abcdefghijklmnopqrstuvwxyz", 3);
  for (TableFlavour flavour : flavours) {
    for (const std::string word : {"q", "hi"}) {
      SCOPED_TRACE(word + std::string(", flavour ") + std::to_string(static_cast<int>(flavour)));
      WordTables tables = wordTables(word, flavour);
      std::vector<double> reach = tables.initial;
      double endsWithinThree = 0.0;
      for (int step = 0; step < 3; ++step) {
        std::vector<double> next(tables.n, 0.0);
        for (int s = 0; s < tables.n; ++s) {
          endsWithinThree += reach[s] * tables.transition[s][tables.n];
          for (int to = 0; to < tables.n; ++to) next[to] += reach[s] * tables.transition[s][to];
        }
        reach = next;
      }
      double sum = 0.0;
      for (const std::string& t : typed) {
        sum += probabilityOfTyping(record, word.c_str(), t.c_str(), flavour);
      }
      EXPECT_NEAR(sum, endsWithinThree, 1e-12);
      EXPECT_LT(endsWithinThree, 1.0);
    }
  }
}

// With a certain hit every typed letter is its state's letter, so a typed
// string names its path of states.
TEST_F(TypingProbabilityTest, CertainHitLeavesOnePathOrNone) {
  setHitCertain();
  for (TableFlavour flavour : flavours) {
    SCOPED_TRACE(static_cast<int>(flavour));
    WordTables tables = wordTables("his", flavour);
    EXPECT_EQ(probabilityOfTyping(record, "his", "sh", flavour), 0.0);
    StatePath none = mostLikelyStates(record, "his", "sh", flavour);
    EXPECT_EQ(none.probability, 0.0);
    EXPECT_TRUE(none.states.empty());
    double hs = tables.initial[0] * tables.transition[0][2] * tables.transition[2][3];
    EXPECT_GT(hs, 0.0);
    EXPECT_EQ(probabilityOfTyping(record, "his", "hs", flavour), hs);
    StatePath explained = mostLikelyStates(record, "his", "hhiss", flavour);
    EXPECT_EQ(explained.states, (std::vector<int>{0, 0, 1, 2, 2}));
    EXPECT_GT(explained.probability, 0.0);
    EXPECT_EQ(explained.probability, probabilityOfTyping(record, "his", "hhiss", flavour));
  }
}

TEST_F(TypingProbabilityTest, CharactersOutsideTheAlphabet) {
  // A comma's keyboard entries all exceed 1; the sampler then always draws 'a'.
  WordTables comma = wordTables(",", TableFlavour::kRealised);
  EXPECT_EQ(probabilityOfTyping(record, ",", "a", TableFlavour::kRealised), comma.transition[0][1]);
  EXPECT_EQ(probabilityOfTyping(record, ",", "b", TableFlavour::kRealised), 0.0);
  EXPECT_GT(probabilityOfTyping(record, ",", "a", TableFlavour::kModel), 1.0);
  for (TableFlavour flavour : flavours) {
    SCOPED_TRACE(static_cast<int>(flavour));
    EXPECT_EQ(probabilityOfTyping(record, "Hi", "gi", flavour),
              probabilityOfTyping(record, "hi", "gi", flavour));
    EXPECT_GT(probabilityOfTyping(record, "hi", "gi", flavour), 0.0);
    EXPECT_EQ(probabilityOfTyping(record, "hi", "Hi", flavour), 0.0);
    EXPECT_EQ(probabilityOfTyping(record, "hi", "h,", flavour), 0.0);
    EXPECT_TRUE(mostLikelyStates(record, "hi", "h,", flavour).states.empty());
  }
}

TEST_F(TypingProbabilityTest, EmptyWordOrTypedString) {
  struct Case {
    const char* word;
    const char* typed;
    double probability;
  };
  const Case cases[] = {{"", "", 1.0}, {"", "a", 0.0}, {"a", "", 0.0}};
  for (const Case& c : cases) {
    for (TableFlavour flavour : flavours) {
      SCOPED_TRACE(std::string(c.word) + " typed as " + c.typed);
      EXPECT_EQ(probabilityOfTyping(record, c.word, c.typed, flavour), c.probability);
      StatePath path = mostLikelyStates(record, c.word, c.typed, flavour);
      EXPECT_EQ(path.probability, c.probability);
      EXPECT_TRUE(path.states.empty());
    }
  }
}

// The parameter sets the explicit and log forms are checked at: the
// defaults, a careful typist, and odd ones (a far-reaching keyboard and
// spelling weights that grow with the distance).
const ModelParameters parameterSets[] = {
    defaultModelParameters,
    {0.03, 0.97, 4.0, 0.95, 0.05, 3.0},
    {0.5, 0.5, 0.5, 0.3, 0.7, 1.0},
};

// The log forms, on prepared words and on the spot, equal the log of the
// plain forms wherever those are normal numbers, with the same most likely
// path.
TEST_F(TypingProbabilityTest, LogFormsEqualTheLogOfThePlainForms) {
  const std::vector<std::string> words = {"his", "aa", "vocabulary", "Hi,", "q"};
  const std::vector<std::string> typed = {
      "his",    "hhiss", "vocabbularry", "b",  "zzzzzzzzzzzz",
      "vcblry", "hs",    "gi",           "h,", "aaaaaaaaaaaaaaaaaaaa"};
  int compared = 0;
  for (const ModelParameters& parameters : parameterSets) {
    record = parameters;
    for (TableFlavour flavour : flavours) {
      ChannelTables tables;
      startChannelTables(parameters, flavour, &tables);
      for (const std::string& word : words) {
        TrellisTables prepared;
        prepareWord(tables, word.c_str(), &prepared);
        for (const std::string& t : typed) {
          SCOPED_TRACE(word + " typed as " + t + ", flavour " +
                       std::to_string(static_cast<int>(flavour)));
          double plain = probabilityOfTyping(parameters, word.c_str(), t.c_str(), flavour);
          double logForm = logProbabilityOfTyping(prepared, t.c_str());
          EXPECT_EQ(logProbabilityOfTyping(parameters, word.c_str(), t.c_str(), flavour), logForm);
          StatePath plainPath = mostLikelyStates(parameters, word.c_str(), t.c_str(), flavour);
          StatePath logPath = mostLikelyStates(prepared, t.c_str());
          if (plain == 0.0) {
            EXPECT_EQ(logForm, -std::numeric_limits<double>::infinity());
            EXPECT_TRUE(logPath.states.empty());
            continue;
          }
          if (!std::isnormal(plain)) continue;
          compared += 1;
          EXPECT_NEAR(logForm, std::log(plain), 1e-12 * std::fabs(std::log(plain)));
          EXPECT_EQ(logPath.states, plainPath.states);
          EXPECT_NEAR(logPath.logProbability, std::log(plainPath.probability),
                      1e-12 * std::fabs(std::log(plainPath.probability)));
        }
      }
    }
  }
  EXPECT_GT(compared, 100);
}

// Typings long enough to underflow the plain forms keep a finite log that
// grows by the same step with every further typed letter: h typed k times
// for "a" takes one more miss and one more repeat per letter.
TEST_F(TypingProbabilityTest, LogFormsStayFiniteWhereThePlainFormsUnderflow) {
  for (TableFlavour flavour : flavours) {
    SCOPED_TRACE(static_cast<int>(flavour));
    ChannelTables tables;
    startChannelTables(defaultModelParameters, flavour, &tables);
    TrellisTables a;
    prepareWord(tables, "a", &a);
    std::string h98(98, 'h'), h99(99, 'h'), h10(10, 'h');
    EXPECT_EQ(probabilityOfTyping(record, "a", h99.c_str(), flavour), 0.0);
    EXPECT_GT(probabilityOfTyping(record, "a", h10.c_str(), flavour), 0.0);
    double log98 = logProbabilityOfTyping(a, h98.c_str());
    double log99 = logProbabilityOfTyping(a, h99.c_str());
    ASSERT_TRUE(std::isfinite(log99));
    const double* spelling = spellingTablesOf(tables, 1);
    double step = std::log(keyboardTableOf(tables, 'a')['h' - 'a'] * spelling[1]);
    EXPECT_NEAR(log99 - log98, step, 1e-9);
    StatePath path = mostLikelyStates(a, h99.c_str());
    EXPECT_EQ(path.states, std::vector<int>(99, 0));
    EXPECT_NEAR(path.logProbability, log99, 1e-9);
  }
}

TEST_F(TypingProbabilityTest, PrintsNothing) {
  CapturedOutput output;
  probabilityOfTyping(record, "Talvo, 1.", "talvoaa", TableFlavour::kModel);
  mostLikelyStates(record, "Talvo, 1.", "talvoaa", TableFlavour::kRealised);
  EXPECT_EQ(output.text(), "");
}

}  // namespace

}  // namespace typosim
