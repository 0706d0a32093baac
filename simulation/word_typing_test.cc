// Tests of typing one word: the trace, the capacity limit, the order of the
// random draws and the distribution of the typed words.
#include "simulation/word_typing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "models/typing_probability.h"
#include "testing/captured_output.h"
#include "testing/test_draws.h"

namespace typosim {

namespace {

// ---------------------------------------------------------------------------
// The tables that typing a word draws from, to choose seeds by their draws.

// Every table that typing one word can draw from.
struct WordTables {
  std::vector<double> initial;
  std::vector<std::vector<double>> transition;  // from each letter state
  std::vector<std::vector<double>> keyboard;    // for each letter state
};

WordTables wordTables(const std::string& word) {
  int n = static_cast<int>(word.size());
  WordTables tables;
  tables.initial.resize(n);
  buildInitialPrTable(testDraws().parameters, tables.initial.data(), n);
  for (int c = 0; c < n; ++c) {
    tables.transition.emplace_back(n + 1);
    buildTransitionPrTable(testDraws().parameters, tables.transition.back().data(), n + 1, c);
    tables.keyboard.emplace_back(26);
    buildKeyboardPrTable(testDraws().parameters, lowerCaseLetter(word[c]),
                         tables.keyboard.back().data());
  }
  return tables;
}

// One draw from `table`, taking the next generator value.
int drawFrom(const std::vector<double>& table) {
  return sampleFromPrTable(table.data(), static_cast<int>(table.size()), testDraws().generator,
                           *testDraws().warnings);
}

// The first seed from 1 on for which `drawsMatch` holds on a freshly seeded
// generator; 0 when none up to the limit does.
std::uint32_t firstSeedWhere(const std::function<bool()>& drawsMatch) {
  for (std::uint32_t seed = 1; seed <= 1000000; ++seed) {
    seedDraws(seed);
    if (drawsMatch()) return seed;
  }
  return 0;
}

// The first seed whose raw values, taken in the order first state, then per
// step one key and one next state, give the first state states[0], the keys
// `keys` ('?' for any key) and the next states states[1], states[2], ...
std::uint32_t seedForTyping(const std::string& word, const std::vector<int>& states,
                            const std::string& keys) {
  WordTables tables = wordTables(word);
  return firstSeedWhere([&] {
    if (drawFrom(tables.initial) != states[0]) return false;
    for (size_t step = 0; step < keys.size(); ++step) {
      char key = static_cast<char>('a' + drawFrom(tables.keyboard[states[step]]));
      if (keys[step] != '?' && key != keys[step]) return false;
      if (drawFrom(tables.transition[states[step]]) != states[step + 1]) return false;
    }
    return true;
  });
}

// ---------------------------------------------------------------------------

struct TypingResult {
  std::string console;
  std::string output;
  bool guardIntact;  // nothing written at or after position sizeOfOutput
};

TypingResult typeWord(const char* word, bool stateTrace, int sizeOfOutput) {
  const int guard = 32;
  std::vector<char> buffer(sizeOfOutput + guard, '#');
  TypingResult result;
  {
    CapturedOutput captured;
    typeOneWord(testDraws(), word, buffer.data(), stateTrace, sizeOfOutput);
    result.console = captured.text();
  }
  result.output = std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
  result.guardIntact = true;
  for (size_t i = sizeOfOutput; i < buffer.size(); ++i) {
    if (buffer[i] != '#') result.guardIntact = false;
  }
  return result;
}

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

class WordTypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testDraws().parameters = defaultModelParameters;
    seedDraws(1);
  }
  void TearDown() override { testDraws().parameters = defaultModelParameters; }
};

// Each seed is the first one whose generator values, drawn from the models'
// tables one by one, give the wanted states and keys: the typing under test
// takes no part in choosing it.
TEST_F(WordTypingTest, TraceExamplesWithChosenDraws) {
  struct Case {
    const char* word;
    std::vector<int> states;
    const char* keys;
    const char* console;
    const char* output;
  };
  const Case cases[] = {
      {"his",
       {0, 0, 1, 2, 3},
       "hgis",
       "'h' pressed, Current state:h,0 The next state: h,0\n"
       "'g' pressed, Current state:h,0 The next state: i,1\n"
       "'i' pressed, Current state:i,1 The next state: s,2\n"
       "'s' pressed, Current state:s,2 The next state: The final state\n",
       "hgis"},
      {"right",
       {0, 2, 5},
       "rg",
       "'r' pressed, Current state:r,0 The next state: g,2\n"
       "'g' pressed, Current state:g,2 The next state: The final state\n",
       "rg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::uint32_t seed = seedForTyping(c.word, c.states, c.keys);
    ASSERT_NE(seed, 0u);
    seedDraws(seed);
    TypingResult result = typeWord(c.word, true, 100);
    EXPECT_EQ(result.console, c.console) << "seed " << seed;
    EXPECT_EQ(result.output, c.output) << "seed " << seed;
  }
}

TEST_F(WordTypingTest, StateThatNeverMovesFillsTheBufferWith99Characters) {
  setMoveOn(testDraws().parameters, 0.0);
  setHit(testDraws().parameters, 1.0);
  TypingResult result = typeWord("x", false, 100);
  EXPECT_EQ(result.console, repeated("'x' pressed, ", 99) + "The output buffer is out of space.\n");
  EXPECT_EQ(result.output, std::string(99, 'x'));
  EXPECT_TRUE(result.guardIntact);
}

TEST_F(WordTypingTest, BufferOfTwoTakesExactlyOneCharacter) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    seedDraws(seed);
    TypingResult result = typeWord("his", true, 2);
    ASSERT_EQ(result.output.size(), 1u);
    std::string head = "'" + result.output + "' pressed, The output buffer is out of space.\n";
    EXPECT_EQ(result.console.substr(0, head.size()), head);
    std::string rest = result.console.substr(head.size());
    EXPECT_EQ(rest.rfind("Current state:", 0), 0u) << rest;
    EXPECT_EQ(rest.find('\n'), rest.size() - 1) << rest;
    EXPECT_TRUE(result.guardIntact);
  }
}

// The capacity counts typed characters: through the states 0, 0, 0, 1 the
// fourth character fills a buffer of 5, and the state drawn next (s) is
// traced but never typed.
TEST_F(WordTypingTest, CapacityCountsTypedCharactersNotLetters) {
  setHit(testDraws().parameters, 1.0);
  std::uint32_t seed = seedForTyping("his", {0, 0, 0, 1, 2}, "hhhi");
  ASSERT_NE(seed, 0u);
  seedDraws(seed);
  TypingResult result = typeWord("his", true, 5);
  EXPECT_EQ(result.console,
            "'h' pressed, Current state:h,0 The next state: h,0\n"
            "'h' pressed, Current state:h,0 The next state: h,0\n"
            "'h' pressed, Current state:h,0 The next state: i,1\n"
            "'i' pressed, The output buffer is out of space.\n"
            "Current state:i,1 The next state: s,2\n")
      << "seed " << seed;
  EXPECT_EQ(result.output, "hhhi");
  EXPECT_TRUE(result.guardIntact);
}

// Grid point 0 reaches the zero entries of the earlier states, yet the state
// drawn is the current one: a repeat, never a step back.
TEST_F(WordTypingTest, ZeroDrawFromALaterStateRepeatsIt) {
  setHit(testDraws().parameters, 1.0);
  WordTables tables = wordTables("his");
  for (int current : {1, 2}) {
    SCOPED_TRACE(current);
    std::uint32_t seed = firstSeedWhere([&] {
      if (drawFrom(tables.initial) != current) return false;
      nextDrawValue();                     // the key
      return nextDrawValue() % 1001 == 0;  // the draw r = 0
    });
    ASSERT_NE(seed, 0u);
    seedDraws(seed);
    TypingResult result = typeWord("his", true, 100);
    std::string letter(1, "his"[current]);
    std::string state = letter + "," + std::to_string(current);
    std::string firstLine =
        "'" + letter + "' pressed, Current state:" + state + " The next state: " + state + "\n";
    EXPECT_EQ(result.console.substr(0, firstLine.size()), firstLine) << "seed " << seed;
  }
}

// With P_hit = 1 a one-letter word types its letter every time, and its
// length is decided by the next-state values alone: draw 0 takes the first
// state, then each step takes a key value and then a next-state value, and
// the step repeats exactly when that value % 1001 <= 200 (r <= 0.2).
int expectedOneLetterLength(std::uint32_t seed, bool nextStateFirst) {
  seedDraws(seed);
  nextDrawValue();
  int length = 0;
  for (;;) {
    int firstValue = nextDrawValue();
    int secondValue = nextDrawValue();
    int nextStateValue = nextStateFirst ? firstValue : secondValue;
    length += 1;
    if (length == 99 || nextStateValue % 1001 > 200) return length;
  }
}

// The generator value that follows the first `count` values of `seed`.
int valueAfter(std::uint32_t seed, int count) {
  seedDraws(seed);
  for (int i = 0; i < count; ++i) nextDrawValue();
  return nextDrawValue();
}

TEST_F(WordTypingTest, DrawOrderIsFirstStateThenKeyThenNextState) {
  setHit(testDraws().parameters, 1.0);
  int seedsWhereSwappedOrderDiffers = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    int expected = expectedOneLetterLength(seed, false);
    if (expectedOneLetterLength(seed, true) != expected) seedsWhereSwappedOrderDiffers += 1;
    seedDraws(seed);
    TypingResult result = typeWord("a", false, 100);
    int valueAfterTyping = nextDrawValue();
    EXPECT_EQ(result.output, std::string(expected, 'a'));
    EXPECT_EQ(valueAfterTyping, valueAfter(seed, 1 + 2 * expected)) << "draws consumed";
  }
  EXPECT_GT(seedsWhereSwappedOrderDiffers, 0);
}

TEST_F(WordTypingTest, TraceOffKeepsThePressedPiecesOnOneLine) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    seedDraws(seed);
    TypingResult result = typeWord("right", false, 100);
    std::string expected;
    for (char c : result.output) expected += std::string("'") + c + "' pressed, ";
    EXPECT_FALSE(result.output.empty());
    EXPECT_EQ(result.console, expected);
  }
}

TEST_F(WordTypingTest, EmptyWordTypesAndPrintsNothingAndDrawsNothing) {
  int firstValue = valueAfter(1, 0);
  seedDraws(1);
  TypingResult result = typeWord("", true, 100);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.console, "");
  EXPECT_TRUE(result.guardIntact);
  EXPECT_EQ(nextDrawValue(), firstValue) << "no draw consumed";
}

// ---------------------------------------------------------------------------
// The distribution of typed words.

// How often each word comes out of `total` typings of `word` from `seed`.
std::map<std::string, int> typedCounts(const char* word, int total, std::uint32_t seed) {
  seedDraws(seed);
  std::map<std::string, int> counts;
  CapturedOutput captured;
  char output[100];
  for (int i = 0; i < total; ++i) {
    typeOneWord(testDraws(), word, output, false, 100);
    counts[output] += 1;
  }
  return counts;
}

// The probability, in the sampler's realised tables, of each candidate that
// is expected at least 5 times in `total` typings of `word`.
std::map<std::string, double> likelyWords(const char* word,
                                          const std::map<std::string, int>& candidates, int total) {
  std::map<std::string, double> words;
  for (const auto& candidate : candidates) {
    double probability = probabilityOfTyping(testDraws().parameters, word, candidate.first.c_str(),
                                             TableFlavour::kRealised);
    if (probability * total >= 5.0) words[candidate.first] = probability;
  }
  return words;
}

struct ChiSquare {
  double statistic;
  int degreesOfFreedom;
  double pooledExpected;
};

// One bin per likely word, and one for all other words.
ChiSquare chiSquare(const std::map<std::string, int>& counts,
                    const std::map<std::string, double>& probabilities, int total) {
  double statistic = 0.0;
  double coveredProbability = 0.0;
  int coveredCount = 0;
  for (const auto& [word, probability] : probabilities) {
    auto found = counts.find(word);
    int observed = found == counts.end() ? 0 : found->second;
    double expected = probability * total;
    statistic += (observed - expected) * (observed - expected) / expected;
    coveredProbability += probability;
    coveredCount += observed;
  }
  double pooledExpected = (1.0 - coveredProbability) * total;
  double pooledObserved = total - coveredCount;
  statistic +=
      (pooledObserved - pooledExpected) * (pooledObserved - pooledExpected) / pooledExpected;
  return {statistic, static_cast<int>(probabilities.size()), pooledExpected};
}

// The 0.999 quantile of the chi-square distribution (Wilson-Hilferty).
double chiSquareQuantile999(int degreesOfFreedom) {
  const double z = 3.090232;
  double v = 2.0 / (9.0 * degreesOfFreedom);
  return degreesOfFreedom * std::pow(1.0 - v + z * std::sqrt(v), 3);
}

// Types "his" 20000 times at a fixed seed and compares the frequencies of the
// typed words with their probabilities in the sampler's realised tables (a
// chi-square over the words expected at least 5 times, the rest pooled,
// against the 0.999 quantile). The words come from another 20000 typings, so
// the bins do not depend on the counts tested. The same counts set against
// the chain at other parameters must miss by far, or the test would not tell
// them apart.
TEST_F(WordTypingTest, TypedWordFrequenciesMatchTheRealisedChain) {
  const char* word = "his";
  const int total = 20000;
  std::map<std::string, int> candidates = typedCounts(word, total, 1);
  std::map<std::string, int> counts = typedCounts(word, total, 20240601);
  ChiSquare fit = chiSquare(counts, likelyWords(word, candidates, total), total);
  ASSERT_GE(fit.pooledExpected, 5.0);
  ASSERT_GE(fit.degreesOfFreedom, 20);
  EXPECT_LT(fit.statistic, chiSquareQuantile999(fit.degreesOfFreedom))
      << fit.degreesOfFreedom << " degrees of freedom";

  const ModelParameters others[] = {
      {0.8, 0.2, 2, 0.6, 0.4, 2},  // repeat and move on swapped
      {0.2, 0.8, 1, 0.6, 0.4, 2},  // every skip as likely as the next letter
      {0.2, 0.8, 2, 0.8, 0.2, 2},  // a surer hit
  };
  for (const ModelParameters& other : others) {
    SCOPED_TRACE(::testing::Message()
                 << other.P_repeat << " " << other.deg_sp << " " << other.P_hit);
    testDraws().parameters = other;
    ChiSquare misfit = chiSquare(counts, likelyWords(word, candidates, total), total);
    EXPECT_GT(misfit.statistic, 10 * chiSquareQuantile999(misfit.degreesOfFreedom))
        << misfit.degreesOfFreedom << " degrees of freedom";
  }
}

}  // namespace

}  // namespace typosim
