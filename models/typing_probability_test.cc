// Tests of the forward and Viterbi passes: against every path summed and
// maximised one by one, against the spelling chain alone, and on paths that
// a certain hit leaves no choice about.
#include "models/typing_probability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "testing/captured_output.h"

namespace {

// The record the tests below type under; each test starts at the defaults.
ModelParameters record = defaultModelParameters;

const TableFlavour flavours[] = {TableFlavour::kModel, TableFlavour::kRealised};

std::vector<double> inFlavour(const std::vector<double>& table, TableFlavour flavour) {
  if (flavour == TableFlavour::kModel) return table;
  std::vector<double> realised(table.size());
  realisedPrTable(table.data(), static_cast<int>(table.size()), realised.data());
  return realised;
}

// The tables of a word, straight from the models, in one flavour.
struct WordTables {
  int n;
  std::vector<double> initial;
  std::vector<std::vector<double>> transition;  // from each letter state
  std::vector<std::vector<double>> keyboard;    // 26 keys for each letter state
};

WordTables wordTables(const std::string& word, TableFlavour flavour) {
  WordTables tables;
  tables.n = static_cast<int>(word.size());
  std::vector<double> table(tables.n + 1);
  buildInitialPrTable(record, table.data(), tables.n);
  tables.initial = inFlavour(std::vector<double>(table.begin(), table.end() - 1), flavour);
  for (int s = 0; s < tables.n; ++s) {
    buildTransitionPrTable(record, table.data(), tables.n + 1, s);
    tables.transition.push_back(inFlavour(table, flavour));
    std::vector<double> keys(26);
    buildKeyboardPrTable(record, lowerCaseLetter(word[s]), keys.data());
    tables.keyboard.push_back(inFlavour(keys, flavour));
  }
  return tables;
}

double keyChance(const WordTables& tables, int state, char typed) {
  return typed >= 'a' && typed <= 'z' ? tables.keyboard[state][typed - 'a'] : 0.0;
}

// The probability of one path typing `typed`, multiplied from left to right.
double pathProbability(const WordTables& tables, const std::vector<int>& path,
                       const std::string& typed) {
  double probability = tables.initial[path[0]] * keyChance(tables, path[0], typed[0]);
  for (size_t i = 1; i < path.size(); ++i) {
    probability = probability * tables.transition[path[i - 1]][path[i]];
    probability = probability * keyChance(tables, path[i], typed[i]);
  }
  return probability * tables.transition[path.back()][tables.n];
}

// Whether b is taken before a among equally likely paths: its last state is
// earlier, or the same and then its state before, and so on.
bool takenBefore(const std::vector<int>& b, const std::vector<int>& a) {
  return std::vector<int>(b.rbegin(), b.rend()) < std::vector<int>(a.rbegin(), a.rend());
}

// Every path of states, one per typed character.
std::vector<std::vector<int>> allPaths(int n, size_t length) {
  std::vector<std::vector<int>> paths;
  std::vector<int> path(length, 0);
  for (;;) {
    paths.push_back(path);
    size_t i = 0;
    while (i < length && ++path[i] == n) path[i++] = 0;
    if (i == length) return paths;
  }
}

struct EveryPath {
  double sum = 0.0;
  StatePath best = {0.0, 0.0, {}};
  bool tie = false;  // more than one path is as likely as the best
};

// Sums all paths, and takes the best: of the paths whose probability is
// within a ratio of 1 + 1e-9 of the highest, the one taken first.
EveryPath everyPath(const WordTables& tables, const std::string& typed) {
  EveryPath result;
  double highest = 0.0;
  for (const std::vector<int>& path : allPaths(tables.n, typed.size())) {
    double probability = pathProbability(tables, path, typed);
    result.sum += probability;
    highest = std::max(highest, probability);
  }
  for (const std::vector<int>& path : allPaths(tables.n, typed.size())) {
    double probability = pathProbability(tables, path, typed);
    if (highest == 0.0 || probability * (1.0 + 1e-9) < highest) continue;
    result.tie = result.tie || !result.best.states.empty();
    if (result.best.states.empty() || takenBefore(path, result.best.states)) {
      result.best = {probability, 0.0, path};
    }
  }
  return result;
}

// Every typed string of 1 to maxLength characters from `letters`.
std::vector<std::string> typedStrings(const std::string& letters, size_t maxLength) {
  std::vector<std::string> strings = {""};
  std::vector<std::string> all;
  for (size_t length = 1; length <= maxLength; ++length) {
    std::vector<std::string> longer;
    for (const std::string& s : strings) {
      for (char c : letters) longer.push_back(s + c);
    }
    all.insert(all.end(), longer.begin(), longer.end());
    strings = longer;
  }
  return all;
}

void setParameters(double P_repeat, double P_moveOn, double deg_sp, double P_hit, double P_miss,
                   double deg_kb) {
  record = {P_repeat, P_moveOn, deg_sp, P_hit, P_miss, deg_kb};
}

class TypingProbabilityTest : public ::testing::Test {
 protected:
  void SetUp() override { record = defaultModelParameters; }
  void TearDown() override { record = defaultModelParameters; }

  static void setHitCertain() { setHit(record, 1.0); }
};

// The forward pass equals the sum over all paths, and the Viterbi pass the
// best path with its probability to the bit (both multiply in the same
// order), ties included; the forward probability is never below it.
TEST_F(TypingProbabilityTest, PassesAgreeWithEveryPathOneByOne) {
  const std::vector<std::string> words = {"his", "aa", "Hi,", "abab"};
  const std::vector<std::string> typed = typedStrings("abhis", 3);
  int ties = 0;
  for (int set = 0; set < 3; ++set) {
    if (set == 1) setHitCertain();
    if (set == 2) setParameters(0.5, 0.5, 0.5, 0.5, 0.5, 3);
    for (TableFlavour flavour : flavours) {
      for (const std::string& word : words) {
        WordTables tables = wordTables(word, flavour);
        for (const std::string& t : typed) {
          SCOPED_TRACE(word + " typed as " + t + ", set " + std::to_string(set) + ", flavour " +
                       std::to_string(static_cast<int>(flavour)));
          EveryPath paths = everyPath(tables, t);
          double forward = probabilityOfTyping(record, word.c_str(), t.c_str(), flavour);
          StatePath viterbi = mostLikelyStates(record, word.c_str(), t.c_str(), flavour);
          EXPECT_NEAR(forward, paths.sum, 1e-12 * paths.sum);
          EXPECT_EQ(viterbi.probability, paths.best.probability);
          EXPECT_EQ(viterbi.states, paths.best.states);
          EXPECT_GE(forward, viterbi.probability);
          ties += paths.tie;
        }
      }
    }
  }
  EXPECT_GT(ties, 0) << "no case tells the tie rule";
}

// Typing ends within three characters with the chance that the spelling
// chain alone gives; every keyboard table sums to 1 over the letters, so the
// probabilities of all typed strings of up to three letters add up to it.
TEST_F(TypingProbabilityTest, StringsUpToThreeLettersSumToTheChainEndingWithinThree) {
  const std::vector<std::string> typed = typedStrings("abcdefghijklmnopqrstuvwxyz", 3);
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
  const std::vector<std::string> typed = {"his", "hhiss", "vocabbularry", "b", "zzzzzzzzzzzz",
                                          "vcblry", "hs", "gi", "h,", "aaaaaaaaaaaaaaaaaaaa"};
  int compared = 0;
  for (const ModelParameters& parameters : parameterSets) {
    record = parameters;
    for (TableFlavour flavour : flavours) {
      ChannelTables tables;
      startChannelTables(parameters, flavour, &tables);
      for (const std::string& word : words) {
        PreparedWord prepared;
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
    PreparedWord a;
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
