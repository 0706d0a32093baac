// The pruned corrector against scoring every word of the lexicon, on
// lexicons and typings chosen to trip a bound that is not admissible: words
// far longer and shorter than the typing, prefixes of one another, runs of
// one letter, counts that favour a poor match, and typings no word explains
// well; and on words that tie or nearly tie. The lists must be the same bit
// for bit, and a shorter list the start of a longer one.
#include "models/corrector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "models/channel_tables.h"
#include "models/keyboard_layout.h"
#include "models/parameters.h"
#include "models/random_generator.h"
#include "models/typist_parameters.h"
#include "testing/near_ties.h"
#include "testing/same_bits.h"

namespace typosim {

namespace {

const double infinity = std::numeric_limits<double>::infinity();

// Words of 1 to 30 letters, a few of them built to be near one another.
std::vector<std::pair<std::string, double>> adversarialLexicon() {
  std::vector<std::pair<std::string, double>> words = {{"a", 1},
                                                       {"i", 50},
                                                       {"his", 3},
                                                       {"hiss", 1},
                                                       {"hisses", 1},
                                                       {"history", 2},
                                                       {"this", 9},
                                                       {"vocabulary", 1},
                                                       {"vocabularies", 1},
                                                       {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", 1},
                                                       {"aaaaaaaaaaaaaaaaaaaa", 1},
                                                       {"hs", 1},
                                                       {"sh", 1},
                                                       {"abcdefghijklmnopqrstuvwxyz", 1},
                                                       {"Talvo", 1},
                                                       {"caf\xc3\xa9", 1},
                                                       {"his", 2},
                                                       {"", 1}};
  RandomGenerator generator = {99};
  for (int w = 0; w < 400; ++w) {
    int length = 1 + nextRandom(generator) % 14;
    std::string word;
    for (int i = 0; i < length; ++i) word += static_cast<char>('a' + nextRandom(generator) % 9 * 3);
    words.push_back({word, 1.0 + nextRandom(generator) % 7});
  }
  return words;
}

const std::vector<std::string> typings = {
    "his",
    "hsi",
    "tihs",
    "vocabulry",
    "vocabbularry",
    "h",
    "z",
    "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
    "qqqq",
    "ajgm",
    "dgjmpsvy",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    "ab",
    "pmjgda",
    "ba",
    "shi",
    "hsis",
    "iths",
    "hises",
    "dgggm"};

// The pruned list is the exhaustive one: the same words in the same order,
// with the very same scores.
void expectSameCorrections(const std::vector<Correction>& pruned,
                           const std::vector<Correction>& exhaustive) {
  ASSERT_EQ(pruned.size(), exhaustive.size());
  for (size_t i = 0; i < pruned.size(); ++i) {
    EXPECT_EQ(pruned[i].word, exhaustive[i].word) << "rank " << i;
    EXPECT_TRUE(sameBits(pruned[i].logScore, exhaustive[i].logScore))
        << "rank " << i << ": " << pruned[i].logScore << " against " << exhaustive[i].logScore;
  }
}

// Correctors of one lexicon and record, one with each of the search's
// choices of second bound: its own, the ending classes from the start, the
// letters at each position throughout.
struct Correctors {
  Correctors(const Lexicon& lexicon, const TypistParameters& typist, TableFlavour flavour)
      : chosen(lexicon, typist, flavour),
        endingsFirst(lexicon, typist, flavour, CorrectorOptions{0.0}),
        positionsOnly(lexicon, typist, flavour, CorrectorOptions{infinity}) {}
  Corrector chosen, endingsFirst, positionsOnly;
};

// For each k up to `most`, the pruned top k is the exhaustive one, with
// each choice of second bound, and the first k of the pruned top `most`.
void expectExactForEveryK(Correctors& correctors, const std::string& typed,
                          const std::vector<int>& ks, int most) {
  std::vector<Correction> longest = correctors.chosen.correct(typed, most);
  expectSameCorrections(longest, correctors.chosen.correctExhaustively(typed, most));
  for (int k : ks) {
    SCOPED_TRACE("k " + std::to_string(k));
    std::vector<Correction> exhaustive = correctors.chosen.correctExhaustively(typed, k);
    for (Corrector* corrector :
         {&correctors.chosen, &correctors.endingsFirst, &correctors.positionsOnly}) {
      SCOPED_TRACE("corrector " + std::to_string(corrector - &correctors.chosen));
      std::vector<Correction> pruned = corrector->correct(typed, k);
      expectSameCorrections(pruned, exhaustive);
      std::vector<Correction> prefix(longest.begin(),
                                     longest.begin() + std::min<size_t>(k, longest.size()));
      expectSameCorrections(pruned, prefix);
    }
  }
}

// `model` on QWERTY, with swaps.
TypistParameters onQwerty(const ModelParameters& model, double P_swap) {
  TypistParameters typist = TypistParameters(model);
  typist.P_swap = P_swap;
  typist.keyboard.name = "qwerty";
  typist.keyboard.ring = false;
  typist.keyboard.layout = usQwertyLayout();
  return typist;
}

// `model` on the ring, with swaps.
TypistParameters onRing(const ModelParameters& model, double P_swap) {
  TypistParameters typist = TypistParameters(model);
  typist.P_swap = P_swap;
  return typist;
}

// `typist` dropping doubles with P_undouble.
TypistParameters withUndouble(TypistParameters typist, double P_undouble) {
  typist.P_undouble = P_undouble;
  return typist;
}

// `typist` with learned rows: each letter types itself with `P_hit`, the
// letter `shift` places on with the rest; every other key never.
TypistParameters withLearnedKeys(TypistParameters typist, double P_hit, int shift) {
  typist.keyboard.learned.on = true;
  for (int w = 0; w < 26; ++w) {
    for (int t = 0; t < 26; ++t) typist.keyboard.learned.rows[w][t] = 0.0;
    typist.keyboard.learned.rows[w][w] = P_hit;
    typist.keyboard.learned.rows[w][(w + shift) % 26] = 1.0 - P_hit;
  }
  return typist;
}

// `typist` inserting keys with chance P_insert, its table all on 'q' and 'z'.
TypistParameters inserting(TypistParameters typist, double P_insert) {
  typist.insert.P_insert = P_insert;
  for (double& key : typist.insert.keys) key = 0.0;
  typist.insert.keys['q' - 'a'] = 0.5;
  typist.insert.keys['z' - 'a'] = 0.5;
  return typist;
}

TEST(CorrectorTest, PrunedSearchEqualsScoringEveryWord) {
  const TypistParameters parameterSets[] = {
      TypistParameters(defaultModelParameters),
      TypistParameters({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}),
      TypistParameters({0.5, 0.5, 0.7, 0.3, 0.7, 1.0}),
      onQwerty(defaultModelParameters, 0.0),
      onQwerty({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, 0.0),
      onQwerty({0.5, 0.5, 0.7, 0.3, 0.7, 0.5}, 0.0),
      onQwerty({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, 0.05),
      onQwerty(defaultModelParameters, 0.5),
      onRing(defaultModelParameters, 0.1),
      onQwerty({0.5, 0.5, 0.7, 0.3, 0.7, 0.5}, 0.9),
      withLearnedKeys(onRing(defaultModelParameters, 0.0), 0.8, 4),
      withLearnedKeys(onQwerty(defaultModelParameters, 0.2), 0.6, 1),
      withUndouble(onRing(defaultModelParameters, 0.0), 0.3),
      withUndouble(onQwerty({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, 0.05), 0.1),
      withUndouble(onRing({0.5, 0.5, 0.7, 0.3, 0.7, 1.0}, 0.0), 1.0),
      inserting(onRing(defaultModelParameters, 0.0), 0.05),
      inserting(onQwerty({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, 0.0), 0.02),
      inserting(onQwerty(defaultModelParameters, 0.1), 0.3),
      inserting(withLearnedKeys(onRing(defaultModelParameters, 0.0), 0.8, 4), 0.1),
      inserting(withLearnedKeys(onQwerty(defaultModelParameters, 0.2), 0.6, 1), 0.05),
      inserting(withUndouble(onRing(defaultModelParameters, 0.0), 0.3), 0.05),
      inserting(withUndouble(onQwerty({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, 0.05), 0.1), 0.02),
      inserting(withUndouble(onRing({0.5, 0.5, 0.7, 0.3, 0.7, 1.0}, 0.1), 1.0), 0.3),
      inserting(withUndouble(withLearnedKeys(onQwerty(defaultModelParameters, 0.2), 0.6, 1), 0.5),
                0.1)};
  std::vector<std::pair<std::string, double>> counted = adversarialLexicon();
  std::vector<std::pair<std::string, double>> uniform = counted;
  for (auto& entry : uniform) entry.second = 1.0;
  // Counts weighed 0, 1, 0.35 and the most (where the prior's spread of
  // e^-10^6 and more between counts settles nearly every list).
  Lexicon withCounts, unweighted, lightly, heavily, plain;
  buildLexicon(counted, &withCounts);
  buildLexicon(counted, &unweighted, 0.0);
  buildLexicon(counted, &lightly, 0.35);
  buildLexicon(counted, &heavily, kMaxPriorWeight);
  buildLexicon(uniform, &plain);
  EXPECT_EQ(plain.wordCount(), withCounts.wordCount());
  for (const TypistParameters& parameters : parameterSets) {
    for (TableFlavour flavour : {TableFlavour::kModel, TableFlavour::kRealised}) {
      for (const Lexicon* lexicon : {&withCounts, &unweighted, &lightly, &heavily, &plain}) {
        // One set of correctors for all the typings, as a thread of
        // typolab keeps one from word to word.
        Correctors correctors(*lexicon, parameters, flavour);
        for (const std::string& typed : typings) {
          SCOPED_TRACE(typed + " flavour " + std::to_string(static_cast<int>(flavour)) + " P_hit " +
                       std::to_string(parameters.model.P_hit) + " on " + parameters.keyboard.name +
                       " P_swap " + std::to_string(parameters.P_swap) + " P_undouble " +
                       std::to_string(parameters.P_undouble) + " P_insert " +
                       std::to_string(parameters.insert.P_insert));
          expectExactForEveryK(correctors, typed, {1, 5, 40}, 60);
        }
      }
    }
  }
}

// Words that share an ending score the same, or a few units in the last
// place apart, when skipping ahead costs next to nothing: the list must
// still be that of scoring every word, ties in the lexicon's order, for
// every k, with and without swaps, dropped doubles and inserted keys.
TEST(CorrectorTest, NearTiesAreListedAsScoringEveryWordListsThem) {
  for (double P_swap : {0.0, 0.1}) {
    for (double P_undouble : {0.0, 0.3}) {
      for (double P_insert : {0.0, 0.05}) {
        for (const NearTie& tie : nearTies()) {
          SCOPED_TRACE(std::string(tie.typed) + " P_swap " + std::to_string(P_swap) +
                       " P_undouble " + std::to_string(P_undouble) + " P_insert " +
                       std::to_string(P_insert));
          Lexicon lexicon;
          buildLexicon(countedWords(tie), &lexicon);
          TypistParameters typist =
              inserting(withUndouble(onRing(nearTieParameters(), P_swap), P_undouble), P_insert);
          Correctors correctors(lexicon, typist, TableFlavour::kModel);
          std::vector<int> ks;
          for (int k = 1; k <= lexicon.wordCount(); ++k) ks.push_back(k);
          expectExactForEveryK(correctors, tie.typed, ks, lexicon.wordCount());
        }
      }
    }
  }
}

// The words one edit from the typing are scored before the search, which
// then meets them again: each must be listed once, in its place, for every
// k, whether the near words fill the list, part of it or none, with each
// kind of error alone and with the others.
TEST(CorrectorTest, WordsOneEditAwayAreListedOnceInTheirPlace) {
  Lexicon lexicon;
  buildLexicon(
      {{"cat", 4}, {"act", 1},  {"at", 2},  {"bat", 1},  {"cast", 1}, {"cats", 3},   {"coat", 1},
       {"cut", 1}, {"ca", 1},   {"tac", 1}, {"catt", 1}, {"scat", 1}, {"cattle", 2}, {"dog", 5},
       {"ct", 1},  {"taco", 1}, {"c", 1},   {"caat", 1}, {"chat", 1}, {"tact", 1}},
      &lexicon);
  for (double P_swap : {0.0, 0.05}) {
    for (double P_undouble : {0.0, 0.2}) {
      for (double P_insert : {0.0, 0.03}) {
        TypistParameters typist = inserting(
            withUndouble(onQwerty({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, P_swap), P_undouble),
            P_insert);
        Correctors correctors(lexicon, typist, TableFlavour::kModel);
        std::vector<int> ks;
        for (int k = 1; k <= lexicon.wordCount(); ++k) ks.push_back(k);
        for (const char* typed : {"cat", "cta", "caat", "dgo", "xyzzy"}) {
          SCOPED_TRACE(std::string(typed) + " P_swap " + std::to_string(P_swap) + " P_undouble " +
                       std::to_string(P_undouble) + " P_insert " + std::to_string(P_insert));
          expectExactForEveryK(correctors, typed, ks, lexicon.wordCount());
          std::vector<Correction> all = correctors.chosen.correct(typed, lexicon.wordCount());
          std::vector<int> words;
          for (const Correction& correction : all) words.push_back(correction.word);
          std::sort(words.begin(), words.end());
          EXPECT_EQ(std::adjacent_find(words.begin(), words.end()), words.end());
        }
      }
    }
  }
}

TEST(CorrectorTest, CorrectsOnlyToLetterWordsAndOnlyLetterTypings) {
  Lexicon lexicon;
  buildLexicon({{"his", 1}, {"Talvo", 5}, {"his", 3}, {"a-b", 2}, {"", 1}, {"hi", 4}}, &lexicon);
  Corrector corrector(lexicon, TypistParameters(defaultModelParameters));
  std::vector<Correction> best = corrector.correct("his", 5);
  ASSERT_EQ(best.size(), 2u);
  EXPECT_STREQ(lexicon.word(best[0].word), "his");
  EXPECT_TRUE(corrector.correct("h1s", 5).empty());
  EXPECT_TRUE(corrector.correct("", 5).empty());
  // A NUL byte is no key's, not the end of the typing.
  EXPECT_TRUE(corrector.correct(std::string("his\0", 4), 5).empty());
  EXPECT_TRUE(corrector.correctExhaustively(std::string("his\0", 4), 5).empty());
}

}  // namespace

}  // namespace typosim
