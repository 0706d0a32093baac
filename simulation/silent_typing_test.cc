// Silent typing draws exactly what typeOneWord draws, and knows the chance
// of every draw it makes.
#include "simulation/silent_typing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "models/random_generator.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "simulation/word_typing.h"
#include "testing/captured_output.h"
#include "testing/test_draws.h"

namespace typosim {

namespace {

// Each test starts two generators from one seed and runs the same word through two typings, so any
// difference in how a draw is made or used shows up in the text, the path or the generator
// afterwards. The parameterised tests compare silent typing with typeOneWord, then recompute its
// path chance from freshly built tables. The last test compares two table stores, shared and
// unshared, under records with swaps, inserted keys and dropped doubles.
const ModelParameters oddParameters = {0.35, 0.65, 1.3, 0.3, 0.7, 1.0};
const ModelParameters neverMovingOn = {1.0, 0.0, 2.0, 0.6, 0.4, 2.0};

class SilentTypingTest : public ::testing::TestWithParam<ModelParameters> {
 protected:
  // testDraws() is shared state that outlives a test, so the defaults are put back for whatever
  // runs next.
  void TearDown() override { testDraws().parameters = defaultModelParameters; }
};

// Both typings from the same generator state give the same word and leave
// the generator in the same state, for words of every length up to the cap.
TEST_P(SilentTypingTest, DrawsWhatTypeOneWordDraws) {
  testDraws().parameters = GetParam();
  const TypingTables tables = builtTypingTables(GetParam());
  const std::string words[] = {"a",
                               "his",
                               "right",
                               "keyboard",
                               "abcdefghijklmnopqrstuvwxyz",
                               std::string(60, 'q') + "xyz",
                               std::string(99, 'm')};
  // Holds back console output for as long as it is in scope, which covers every typeOneWord call
  // below.
  CapturedOutput silence;
  for (const std::string& word : words) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
      seedDraws(seed);
      char expected[100];
      typeOneWord(testDraws(), word.c_str(), expected, false, 100);
      RandomGenerator generator{seed};
      char typed[maxTypedLength];
      int count =
          typeWordSilently(tables, word.c_str(), static_cast<int>(word.size()), generator, typed);
      // The silent typing writes no NUL, so its text must be taken by count, while typeOneWord
      // ends its own within the 100 characters.
      ASSERT_EQ(std::string(expected), std::string(typed, count)) << word << " seed " << seed;
      // One more draw from each side shows that both used equally many values, even where the
      // texts agree. Plain typing of three characters takes 1 + 2 * 3 = 7 draws.
      ASSERT_EQ(nextDrawValue(), nextRandom(generator)) << word << " seed " << seed;
    }
  }
}

// The path version types the same and its chance is the product of the
// realised chances of the draws along the path.
TEST_P(SilentTypingTest, PathAndChanceFollowTheDraws) {
  const TypingTables tables = builtTypingTables(GetParam());
  const std::string word = "typing";
  const int n = static_cast<int>(word.size());
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    RandomGenerator plain{seed};
    RandomGenerator withPath{seed};
    char expected[maxTypedLength];
    char typed[maxTypedLength];
    TypingPath path;
    const int* states = path.states;
    int expectedCount = typeWordSilently(tables, word.c_str(), n, plain, expected);
    int count = typeWordSilentlyWithPath(tables, word.c_str(), n, withPath, typed, &path);
    double logChance = path.logChance;
    ASSERT_EQ(std::string(expected, expectedCount), std::string(typed, count));
    // A transition table has one entry per letter plus the final state: 7 for "typing", with index
    // 6 the end. The initial table fills only the first 6.
    std::vector<double> table(n + 1);
    std::vector<double> realised(n + 1);
    buildInitialPrTable(GetParam(), table.data(), n);
    // Draws come from finitely many generator values, so the logged chances are the realised ones,
    // not the probabilities as built.
    realisedPrTable(table.data(), n, realised.data());
    double chance = std::log(realised[states[0]]);
    for (int i = 0; i < count; ++i) {
      double keys[26];
      double keyChances[26];
      buildKeyboardPrTable(GetParam(), word[states[i]], keys);
      realisedPrTable(keys, 26, keyChances);
      chance += std::log(keyChances[typed[i] - 'a']);
      // When the room runs out, the walk has drawn a next move but leaves its chance out of the
      // sum, so it is left out here too.
      if (count == maxTypedLength && i == count - 1) break;
      buildTransitionPrTable(GetParam(), table.data(), n + 1, states[i]);
      realisedPrTable(table.data(), n + 1, realised.data());
      // After the last character the move went to the final state n. With 5 characters typed, i =
      // 4 reads realised[6].
      chance += std::log(realised[i + 1 < count ? states[i + 1] : n]);
    }
    ASSERT_NEAR(chance, logChance, 1e-9 * std::fabs(chance)) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(ParameterSets, SilentTypingTest,
                         ::testing::Values(defaultModelParameters, oddParameters, neverMovingOn));

// With swaps, dropped doubles and inserted keys, typing from the shared
// tables ahead draws what typing from every state's own table draws: the
// same characters, path, chance and generator state after.
TEST(SilentTypingSharingTest, TablesAheadTypeAsOwnTables) {
  TypistParameters sloppy(oddParameters);
  sloppy.P_swap = 0.2;
  sloppy.P_undouble = 0.4;
  sloppy.insert.P_insert = 0.05;
  TypistParameters swapping(defaultModelParameters);
  swapping.P_swap = 0.3;
  // "a" has no next letter to swap with or insert before, "bookkeeper" has three doubles in a row,
  // and the 99 m's are one long run of equal letters.
  const std::string words[] = {"a", "his", "bookkeeper", "abcdefghijklmnopqrstuvwxyz",
                               std::string(99, 'm')};
  for (const TypistParameters& record : {sloppy, swapping}) {
    const TypingTables shared(record, TableSharing::kAhead);
    const TypingTables own(record, TableSharing::kNone);
    // Without this, a store that fell back to own tables would make the comparison below pass
    // without testing sharing.
    ASSERT_TRUE(shared.sharesTablesAhead());
    for (const std::string& word : words) {
      const int n = static_cast<int>(word.size());
      for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RandomGenerator fromShared{seed};
        RandomGenerator fromOwn{seed};
        char typed[maxTypedLength];
        char expected[maxTypedLength];
        TypingPath path;
        TypingPath expectedPath;
        int count = typeWordSilentlyWithPath(shared, word.c_str(), n, fromShared, typed, &path);
        int expectedCount =
            typeWordSilentlyWithPath(own, word.c_str(), n, fromOwn, expected, &expectedPath);
        ASSERT_EQ(std::string(typed, count), std::string(expected, expectedCount))
            << word << " seed " << seed;
        ASSERT_EQ(fromShared.state, fromOwn.state) << word << " seed " << seed;
        // Only the first count states are written; the rest of the array is uninitialised and must
        // not be compared.
        ASSERT_EQ(std::vector<int>(path.states, path.states + count),
                  std::vector<int>(expectedPath.states, expectedPath.states + count));
        ASSERT_EQ(std::vector<int>(path.dropped, path.dropped + path.droppedCount),
                  std::vector<int>(expectedPath.dropped,
                                   expectedPath.dropped + expectedPath.droppedCount));
        // Exact equality, with no tolerance: both stores must give the same chance for each draw,
        // added in the same order.
        ASSERT_EQ(path.logChance, expectedPath.logChance) << word << " seed " << seed;
        RandomGenerator silent{seed};
        // Both records have swaps, so this takes the general walk without a path, which must use
        // the same draws as the one that records it.
        ASSERT_EQ(typeWordSilently(shared, word.c_str(), n, silent, typed), count);
        ASSERT_EQ(silent.state, fromOwn.state);
      }
    }
  }
}

}  // namespace

}  // namespace typosim
