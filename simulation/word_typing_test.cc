// Tests of typing one word: the trace, the capacity limit, the order of the
// random draws and the distribution of the typed words.
#include "simulation/word_typing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "models/models.h"
#include "testing/capture.h"

namespace {

// ---------------------------------------------------------------------------
// A replica of the two models and of the sampler's grid, written from their
// formulas, used to choose seeds and to compute exact probabilities.

const int gridSize = 1001;
const double generatorRange = 32768.0;

// How many of the generator's 32768 values fall on grid point k: 32768 =
// 32 * 1001 + 736, so the points 0 to 735 get one value more.
int gridWeight(int k) { return k <= 735 ? 33 : 32; }

// The index that grid point k selects: the first whose running sum reaches
// k / 1001 and whose own entry is positive, else the last positive one, else
// the last index.
int selectAtGridPoint(const std::vector<double>& table, int k) {
  double r = k / 1001.0;
  int size = static_cast<int>(table.size());
  double running = 0.0;
  for (int i = 0; i < size; ++i) {
    running = running + table[i];
    if (running >= r && !(table[i] <= 0.0)) return i;
  }
  for (int i = size - 1; i >= 0; --i) {
    if (!(table[i] <= 0.0)) return i;
  }
  return size - 1;
}

// One draw from `table` on the next raw generator value.
int drawFrom(const std::vector<double>& table) {
  return selectAtGridPoint(table, nextRandom() % gridSize);
}

double skipWeight(int k) { return integerPower(modelParameters.deg_sp, -k); }
double keyWeight(int d) { return integerPower(modelParameters.deg_kb, -d); }

std::vector<double> initialTable(int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum = sum + skipWeight(i + 1);
  std::vector<double> table(n);
  for (int j = 0; j < n; ++j) table[j] = skipWeight(j + 1) / sum;
  return table;
}

// Deliberate faults of the transition table, to show that the frequency
// test tells them apart from the real chain.
enum class TransitionFault { kNone, kRepeatAndMoveOnSwapped, kNormaliserStartsAtCurrentState };

std::vector<double> transitionTable(int n, int current, TransitionFault fault) {
  bool swapped = fault == TransitionFault::kRepeatAndMoveOnSwapped;
  double stay = swapped ? modelParameters.P_moveOn : modelParameters.P_repeat;
  double moveOn = swapped ? modelParameters.P_repeat : modelParameters.P_moveOn;
  int first = fault == TransitionFault::kNormaliserStartsAtCurrentState ? current : current + 1;
  double sum = 0.0;
  for (int i = first; i <= n; ++i) sum = sum + skipWeight(i - current);
  std::vector<double> table(n + 1, 0.0);
  table[current] = stay;
  for (int j = current + 1; j <= n; ++j) table[j] = (skipWeight(j - current) / sum) * moveOn;
  return table;
}

// The 26 key probabilities when the letter `wanted` is wanted.
std::vector<double> keyboardTable(char wanted) {
  double normaliser = 0.0;
  for (int i = 1; i <= 25; ++i) normaliser = normaliser + keyWeight(i <= 13 ? i : 26 - i);
  std::vector<double> table(26);
  for (int p = 0; p < 26; ++p) {
    int d = std::abs(wanted - ('a' + p));
    if (d > 13) d = 26 - d;
    table[p] =
        d == 0 ? modelParameters.P_hit : (keyWeight(d) / normaliser) * modelParameters.P_miss;
  }
  return table;
}

// Every table that typing one word can draw from.
struct WordTables {
  int n;
  std::vector<double> initial;
  std::vector<std::vector<double>> transition;  // from each letter state
  std::vector<std::vector<double>> keyboard;    // for each letter state
};

WordTables wordTables(const std::string& word, TransitionFault fault = TransitionFault::kNone) {
  WordTables tables;
  tables.n = static_cast<int>(word.size());
  tables.initial = initialTable(tables.n);
  for (int c = 0; c < tables.n; ++c) {
    tables.transition.push_back(transitionTable(tables.n, c, fault));
    tables.keyboard.push_back(keyboardTable(word[c]));
  }
  return tables;
}

// The first seed from 1 on for which `drawsMatch` holds on a freshly seeded
// generator; 0 when none up to the limit does.
std::uint32_t firstSeedWhere(const std::function<bool()>& drawsMatch) {
  for (std::uint32_t seed = 1; seed <= 1000000; ++seed) {
    seedRandomGenerator(seed);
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

TypingResult typeWord(const char* word, bool traceOn, int sizeOfOutput) {
  const int guard = 32;
  std::vector<char> buffer(sizeOfOutput + guard, '#');
  TypingResult result;
  {
    CapturedOutput captured;
    typeOneWord(word, buffer.data(), traceOn, sizeOfOutput);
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
    restoreDefaultParameters();
    seedRandomGenerator(1);
  }
  void TearDown() override { restoreDefaultParameters(); }

  static void setHitCertain() {
    modelParameters.P_hit = 1.0;
    modelParameters.P_miss = 0.0;
  }
};

// Each seed is the first one whose raw generator values, read through the
// replica of the models, give the wanted states and keys: the typing under
// test takes no part in choosing it.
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
    seedRandomGenerator(seed);
    TypingResult result = typeWord(c.word, true, 100);
    EXPECT_EQ(result.console, c.console) << "seed " << seed;
    EXPECT_EQ(result.output, c.output) << "seed " << seed;
  }
}

TEST_F(WordTypingTest, StateThatNeverMovesFillsTheBufferWith99Characters) {
  modelParameters.P_moveOn = 0.0;
  modelParameters.P_repeat = 1.0;
  setHitCertain();
  TypingResult result = typeWord("x", false, 100);
  EXPECT_EQ(result.console, repeated("'x' pressed, ", 99) + "The output buffer is out of space.\n");
  EXPECT_EQ(result.output, std::string(99, 'x'));
  EXPECT_TRUE(result.guardIntact);
}

TEST_F(WordTypingTest, BufferOfTwoTakesExactlyOneCharacter) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    seedRandomGenerator(seed);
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
  setHitCertain();
  std::uint32_t seed = seedForTyping("his", {0, 0, 0, 1, 2}, "hhhi");
  ASSERT_NE(seed, 0u);
  seedRandomGenerator(seed);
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
  setHitCertain();
  WordTables tables = wordTables("his");
  for (int current : {1, 2}) {
    SCOPED_TRACE(current);
    std::uint32_t seed = firstSeedWhere([&] {
      if (drawFrom(tables.initial) != current) return false;
      nextRandom();  // the key
      return nextRandom() % gridSize == 0;
    });
    ASSERT_NE(seed, 0u);
    seedRandomGenerator(seed);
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
  seedRandomGenerator(seed);
  nextRandom();
  int length = 0;
  for (;;) {
    int firstValue = nextRandom();
    int secondValue = nextRandom();
    int nextStateValue = nextStateFirst ? firstValue : secondValue;
    length += 1;
    if (length == 99 || nextStateValue % gridSize > 200) return length;
  }
}

// The generator value that follows the first `count` values of `seed`.
int valueAfter(std::uint32_t seed, int count) {
  seedRandomGenerator(seed);
  for (int i = 0; i < count; ++i) nextRandom();
  return nextRandom();
}

TEST_F(WordTypingTest, DrawOrderIsFirstStateThenKeyThenNextState) {
  setHitCertain();
  int seedsWhereSwappedOrderDiffers = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    int expected = expectedOneLetterLength(seed, false);
    if (expectedOneLetterLength(seed, true) != expected) seedsWhereSwappedOrderDiffers += 1;
    seedRandomGenerator(seed);
    TypingResult result = typeWord("a", false, 100);
    int valueAfterTyping = nextRandom();
    EXPECT_EQ(result.output, std::string(expected, 'a'));
    EXPECT_EQ(valueAfterTyping, valueAfter(seed, 1 + 2 * expected)) << "draws consumed";
  }
  EXPECT_GT(seedsWhereSwappedOrderDiffers, 0);
}

TEST_F(WordTypingTest, TraceOffKeepsThePressedPiecesOnOneLine) {
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(seed);
    seedRandomGenerator(seed);
    TypingResult result = typeWord("right", false, 100);
    std::string expected;
    for (char c : result.output) expected += std::string("'") + c + "' pressed, ";
    EXPECT_FALSE(result.output.empty());
    EXPECT_EQ(result.console, expected);
  }
}

TEST_F(WordTypingTest, EmptyWordTypesAndPrintsNothingAndDrawsNothing) {
  int firstValue = valueAfter(1, 0);
  seedRandomGenerator(1);
  TypingResult result = typeWord("", true, 100);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.console, "");
  EXPECT_TRUE(result.guardIntact);
  EXPECT_EQ(nextRandom(), firstValue) << "no draw consumed";
}

// ---------------------------------------------------------------------------
// The distribution of typed words.

// Each index's exact probability when the sampler draws from `table`.
std::vector<double> realisedProbabilities(const std::vector<double>& table) {
  std::vector<double> probabilities(table.size(), 0.0);
  for (int k = 0; k < gridSize; ++k) {
    probabilities[selectAtGridPoint(table, k)] += gridWeight(k) / generatorRange;
  }
  return probabilities;
}

WordTables realisedTables(const WordTables& tables) {
  WordTables realised = tables;
  realised.initial = realisedProbabilities(tables.initial);
  for (auto& table : realised.transition) table = realisedProbabilities(table);
  for (auto& table : realised.keyboard) table = realisedProbabilities(table);
  return realised;
}

// Adds to `words` every typed word that starts with `prefix` and has a
// probability of at least `least`. reach[s] is the probability that `prefix`
// is typed and state s (n for the final state) is drawn next.
void collectLikelyWords(const WordTables& chain, std::string& prefix,
                        const std::vector<double>& reach, double least,
                        std::map<std::string, double>& words) {
  int n = chain.n;
  if (!prefix.empty() && reach[n] >= least) words[prefix] = reach[n];
  double goesOn = 0.0;
  for (int s = 0; s < n; ++s) goesOn += reach[s];
  if (goesOn < least || prefix.size() == 99) return;
  for (int key = 0; key < 26; ++key) {
    std::vector<double> next(n + 1, 0.0);
    for (int s = 0; s < n; ++s) {
      double typed = reach[s] * chain.keyboard[s][key];
      for (int t = 0; t <= n; ++t) next[t] += typed * chain.transition[s][t];
    }
    prefix.push_back(static_cast<char>('a' + key));
    collectLikelyWords(chain, prefix, next, least, words);
    prefix.pop_back();
  }
}

// The exact probability of every typed word at least as likely as `least`.
std::map<std::string, double> likelyTypedWords(const std::string& word, TransitionFault fault,
                                               double least) {
  WordTables chain = realisedTables(wordTables(word, fault));
  std::vector<double> reach = chain.initial;
  reach.push_back(0.0);
  std::map<std::string, double> words;
  std::string prefix;
  collectLikelyWords(chain, prefix, reach, least, words);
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
// typed words with their exact probabilities under the grid (a chi-square over
// the words expected at least 5 times, the rest pooled, against the 0.999
// quantile). The same counts set against a chain with a wrong transition table
// must miss by far, or the test would not tell the two apart.
TEST_F(WordTypingTest, TypedWordFrequenciesMatchTheExactChain) {
  const char* word = "his";
  const int total = 20000;
  const double least = 5.0 / total;
  seedRandomGenerator(20240601);
  std::map<std::string, int> counts;
  {
    CapturedOutput captured;
    char output[100];
    for (int i = 0; i < total; ++i) {
      typeOneWord(word, output, false, 100);
      counts[output] += 1;
    }
  }
  ChiSquare fit = chiSquare(counts, likelyTypedWords(word, TransitionFault::kNone, least), total);
  ASSERT_GE(fit.pooledExpected, 5.0);
  double bound = chiSquareQuantile999(fit.degreesOfFreedom);
  EXPECT_LT(fit.statistic, bound) << fit.degreesOfFreedom << " degrees of freedom";

  for (TransitionFault fault : {TransitionFault::kRepeatAndMoveOnSwapped,
                                TransitionFault::kNormaliserStartsAtCurrentState}) {
    SCOPED_TRACE(static_cast<int>(fault));
    ChiSquare misfit = chiSquare(counts, likelyTypedWords(word, fault, least), total);
    EXPECT_GT(misfit.statistic, 10 * chiSquareQuantile999(misfit.degreesOfFreedom))
        << misfit.degreesOfFreedom << " degrees of freedom";
  }
}

}  // namespace
