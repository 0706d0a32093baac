// The pruned corrector against scoring every word of the lexicon, on
// lexicons and typings chosen to trip a bound that is not admissible: words
// far longer and shorter than the typing, prefixes of one another, runs of
// one letter, counts that favour a poor match, and typings no word explains
// well.
#include "models/lexicon_correction.h"

#include <gtest/gtest.h>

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

namespace {

const double infinity = std::numeric_limits<double>::infinity();

// Words of 1 to 30 letters, a few of them built to be near one another.
std::vector<std::pair<std::string, double>> adversarialLexicon() {
  std::vector<std::pair<std::string, double>> words = {
      {"a", 1},        {"i", 50},          {"his", 3},          {"hiss", 1},
      {"hisses", 1},   {"history", 2},     {"this", 9},         {"vocabulary", 1},
      {"vocabularies", 1}, {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", 1}, {"aaaaaaaaaaaaaaaaaaaa", 1},
      {"hs", 1},       {"sh", 1},          {"abcdefghijklmnopqrstuvwxyz", 1},
      {"Talvo", 1},    {"caf\xc3\xa9", 1}, {"his", 2},          {"", 1}};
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
    "his", "hsi",  "tihs", "vocabulry", "vocabbularry", "h", "z", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz",
    "qqqq", "ajgm", "dgjmpsvy", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
    "ab",   "pmjgda",
    "ba",   "shi",  "hsis", "iths"};

// The pruned list equals the exhaustive one: the same scores within a
// relative 1e-12, and the same words wherever a score is not tied.
void expectSameCorrections(const std::vector<Correction>& pruned,
                           const std::vector<Correction>& exhaustive) {
  ASSERT_EQ(pruned.size(), exhaustive.size());
  for (size_t i = 0; i < pruned.size(); ++i) {
    double score = exhaustive[i].logScore;
    EXPECT_NEAR(pruned[i].logScore, score, 1e-12 * std::fabs(score)) << "rank " << i;
    bool tied = (i > 0 && std::fabs(exhaustive[i - 1].logScore - score) <= 1e-12 * std::fabs(score)) ||
                (i + 1 < exhaustive.size() &&
                 std::fabs(exhaustive[i + 1].logScore - score) <= 1e-12 * std::fabs(score));
    if (!tied) {
      EXPECT_EQ(pruned[i].word, exhaustive[i].word) << "rank " << i;
    }
  }
}

// `model` on QWERTY, with swaps.
TypistParameters onQwerty(const ModelParameters& model, double P_swap) {
  TypistParameters typist = typistOnRing(model);
  typist.P_swap = P_swap;
  typist.keyboard.name = "qwerty";
  typist.keyboard.ring = false;
  typist.keyboard.layout = usQwertyLayout();
  return typist;
}

// `model` on the ring, with swaps.
TypistParameters onRing(const ModelParameters& model, double P_swap) {
  TypistParameters typist = typistOnRing(model);
  typist.P_swap = P_swap;
  return typist;
}

TEST(LexiconCorrectionTest, PrunedSearchEqualsScoringEveryWord) {
  const TypistParameters parameterSets[] = {typistOnRing(defaultModelParameters),
                                            typistOnRing({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}),
                                            typistOnRing({0.5, 0.5, 0.7, 0.3, 0.7, 1.0}),
                                            onQwerty(defaultModelParameters, 0.0),
                                            onQwerty({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, 0.0),
                                            onQwerty({0.5, 0.5, 0.7, 0.3, 0.7, 0.5}, 0.0),
                                            onQwerty({0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, 0.05),
                                            onQwerty(defaultModelParameters, 0.5),
                                            onRing(defaultModelParameters, 0.1),
                                            onQwerty({0.5, 0.5, 0.7, 0.3, 0.7, 0.5}, 0.9)};
  std::vector<std::pair<std::string, double>> counted = adversarialLexicon();
  std::vector<std::pair<std::string, double>> uniform = counted;
  for (auto& entry : uniform) entry.second = 1.0;
  Lexicon withCounts, plain;
  buildLexicon(counted, &withCounts);
  buildLexicon(uniform, &plain);
  EXPECT_EQ(plain.wordCount(), withCounts.wordCount());
  for (const TypistParameters& parameters : parameterSets) {
    for (TableFlavour flavour : {TableFlavour::kModel, TableFlavour::kRealised}) {
      ChannelTables tables;
      startChannelTables(parameters, flavour, &tables);
      for (const Lexicon* lexicon : {&withCounts, &plain}) {
        for (const std::string& typed : typings) {
          for (int k : {1, 5, 40}) {
            SCOPED_TRACE(typed + " k " + std::to_string(k) + " flavour " +
                         std::to_string(static_cast<int>(flavour)) + " P_hit " +
                         std::to_string(parameters.model.P_hit) + " on " +
                         parameters.keyboard.name + " P_swap " + std::to_string(parameters.P_swap));
            std::vector<Correction> exhaustive = correctExhaustively(*lexicon, tables, typed, k);
            // The search's own choice of bounds, the ending classes from the
            // start, and the letters at each position throughout.
            for (double endingsAfterStates : {kEndingsAfterStates, 0.0, infinity}) {
              SCOPED_TRACE("switching after " + std::to_string(endingsAfterStates));
              expectSameCorrections(
                  correctFromLexicon(*lexicon, tables, typed, k, endingsAfterStates), exhaustive);
            }
          }
        }
      }
    }
  }
}

TEST(LexiconCorrectionTest, CorrectsOnlyToLetterWordsAndOnlyLetterTypings) {
  Lexicon lexicon;
  buildLexicon({{"his", 1}, {"Talvo", 5}, {"his", 3}, {"a-b", 2}, {"", 1}, {"hi", 4}}, &lexicon);
  ChannelTables tables;
  startChannelTables(defaultModelParameters, TableFlavour::kModel, &tables);
  std::vector<Correction> best = correctFromLexicon(lexicon, tables, "his", 5);
  ASSERT_EQ(best.size(), 2u);
  EXPECT_STREQ(lexicon.word(best[0].word), "his");
  EXPECT_TRUE(correctFromLexicon(lexicon, tables, "h1s", 5).empty());
  EXPECT_TRUE(correctFromLexicon(lexicon, tables, "", 5).empty());
}

}  // namespace
