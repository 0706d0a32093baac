// Every caller of the trellis against brute force over every path of
// states: the unscaled and scaled forward passes, the best path on a
// prepared word and on the spot, and fitting's forward pass, on the ring
// and on QWERTY, with and without swaps, dropped doubles and inserted keys,
// in both flavours, and the backward pass unscaled.
#include "models/trellis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/keyboard_layout.h"
#include "models/parameter_fitting.h"
#include "models/typing_probability.h"
#include "testing/path_brute_force.h"

namespace typosim {

namespace {

// Lists typist settings with words and checks, typing by typing, that the fast passes give what
// enumerating the paths gives. The helpers build each case's typist; the one test then makes the
// channel tables once per case and flavour, prepares each word from them, and feeds both the
// prepared word and separately built tables for the enumeration. The enumeration's sum, its
// highest path and its ties are the reference for everything else. A typing that no path can
// produce is checked for exact zeros and goes no further, because the later checks take a
// logarithm and look up the best path.
struct TrellisCase {
  const char* name;
  TypistParameters typist;
  std::vector<std::string> words;
  int maxLength;  // typed strings over the word's letters and "qz"
};

// Starts from a typist converted from `model`, so with `qwerty` false the keyboard stays whatever
// that conversion gives. Leaving out the last two arguments switches dropped doubles and inserted
// keys off.
TypistParameters typist(ModelParameters model, double P_swap, bool qwerty, double P_undouble = 0.0,
                        double P_insert = 0.0) {
  TypistParameters typist = model;
  typist.P_swap = P_swap;
  typist.P_undouble = P_undouble;
  typist.insert.P_insert = P_insert;
  if (qwerty) typist.keyboard = usQwertyChoice();
  return typist;
}

// `typist` with learned rows: each letter hit with 0.7, the key after it
// with 0.2, the rest evenly.
TypistParameters withLearnedRows(TypistParameters typist) {
  for (int w = 0; w < 26; ++w) {
    for (int t = 0; t < 26; ++t) {
      // Each row sums to 1: 0.7 + 0.2 + 24 * (0.1 / 24). The neighbour wraps round, so for w = 25
      // the key with 0.2 is t = 0.
      typist.keyboard.learned.rows[w][t] = t == w ? 0.7 : t == (w + 1) % 26 ? 0.2 : 0.1 / 24;
    }
  }
  typist.keyboard.learned.on = true;
  return typist;
}

// The chance of `typed` by the backward pass unscaled (every factor 1):
// the first column's entries into the pass's.
double backwardChance(const TrellisTables& word, const std::string& typed) {
  std::vector<double> ones(typed.size() + 1, 1.0);
  std::vector<double> beta;
  backwardTrellis(word, typed, ones.data(), &beta);
  double sum = 0.0;
  for (int s = 0; s < word.n; ++s)
    sum += word.initial[s] * emissionRow(word, typed[0])[s] * beta[s];
  // A swap uses up two typed characters, so a single one leaves only the plain entries summed
  // above.
  if (!word.swaps || typed.size() < 2) return sum;
  for (int j = 0; j + 1 < word.n; ++j) {
    double keys = withSwapKeys(swapMoveWeight(word, -1, j), emissionRow(word, typed[0]),
                               emissionRow(word, typed[1]), j);
    // After the swap the typist stands on j + 1 with two characters typed. If those were all, only
    // the move to the final state is left, row n of `into`: for n = 3 and j = 0 that is into[10].
    // Otherwise the second column of `beta` covers the rest.
    sum += keys * (typed.size() == 2 ? word.into[word.n * word.n + j + 1] : beta[word.n + j + 1]);
  }
  return sum;
}

std::vector<TrellisCase> trellisCases() {
  // In each of these sets the first two values sum to 1, and so do the fourth and fifth (hit and
  // miss); keep that when adding one, or the model rows stop being distributions.
  const ModelParameters careful = {0.1, 0.9, 3.0, 0.85, 0.15, 2.5};
  const ModelParameters certainHit = {0.2, 0.8, 2.0, 1.0, 0.0, 2.0};
  const ModelParameters odd = {0.5, 0.5, 0.5, 0.5, 0.5, 3.0};
  return {
      {"defaults on the ring", defaultModelParameters, {"his", "aa", "Hi,", "abab"}, 3},
      {"a certain hit", certainHit, {"his", "abab"}, 3},
      {"odd degrees", odd, {"his", "aa"}, 3},
      {"swaps on the ring", typist(careful, 0.1, false), {"a", "ab", "the", "eel", "type"}, 4},
      {"swaps on qwerty", typist(careful, 0.3, true), {"ab", "the", "eel"}, 4},
      {"qwerty without swaps", typist(careful, 0.0, true), {"the", "type"}, 4},
      {"dropped doubles",
       typist(careful, 0.0, false, 0.3),
       {"aa", "ll", "eel", "all", "aaa", "Aab", "abba"},
       4},
      {"dropped doubles always", typist(odd, 0.0, false, 1.0), {"aa", "eel", "aaa"}, 3},
      {"dropped doubles with swaps",
       typist(careful, 0.2, true, 0.4),
       {"eel", "all", "aaa", "abba"},
       4},
      {"inserted keys on the ring",
       typist(careful, 0.0, false, 0.0, 0.2),
       {"a", "ab", "the", "eel"},
       4},
      {"inserted keys and swaps on qwerty",
       typist(careful, 0.2, true, 0.0, 0.15),
       {"ab", "the"},
       4},
      {"inserted keys, odd degrees", typist(odd, 0.0, false, 0.0, 0.4), {"aa", "Hi,"}, 3},
      {"inserted keys on learned rows",
       withLearnedRows(typist(odd, 0.1, true, 0.0, 0.3)),
       {"his", "aab"},
       4},
      {"dropped doubles and inserted keys",
       typist(careful, 0.0, false, 0.3, 0.2),
       {"aa", "eel", "all", "Aab", "abba"},
       4},
      {"dropped doubles, inserted keys and swaps on qwerty",
       typist(careful, 0.2, true, 0.4, 0.15),
       {"eel", "aaa", "abba"},
       4},
      {"dropped doubles always, inserted keys and swaps on learned rows",
       withLearnedRows(typist(odd, 0.1, true, 1.0, 0.3)),
       {"aa", "eel", "aab"},
       4},
  };
}

// Capitals fail too, so "Aab" and "Hi," are kept out of the comparison with fitting.
bool isLetters(const std::string& text) {
  for (char c : text) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

// The tolerance is relative, so tiny chances are held to the same number of digits: an expected
// 1e-20 allows an error of 1e-32, and an expected 0 allows none.
void expectNear(double value, double expected) {
  EXPECT_NEAR(value, expected, 1e-12 * std::fabs(expected));
}

TEST(TrellisTest, EveryCallerAgreesWithEveryPath) {
  // Typings whose best path is tied, counted only where the exact states are compared. If it
  // stayed 0, that comparison would never have had to choose between equal paths.
  int ties = 0;
  for (const TrellisCase& c : trellisCases()) {
    for (TableFlavour flavour : {TableFlavour::kModel, TableFlavour::kRealised}) {
      ChannelTables channel;
      startChannelTables(c.typist, flavour, &channel);
      for (const std::string& word : c.words) {
        WordTables tables = wordTablesOf(c.typist, word, flavour);
        TrellisTables prepared;
        prepareWord(channel, word, &prepared);
        for (const std::string& typed : stringsOver(word + "qz", c.maxLength)) {
          SCOPED_TRACE(std::string(c.name) + ": " + word + " typed as " + typed + ", flavour " +
                       std::to_string(static_cast<int>(flavour)));
          TypedPaths paths = pathsTyping(tables, typed);
          double plain = probabilityOfTyping(c.typist, word.c_str(), typed.c_str(), flavour);
          double logForward = logProbabilityOfTyping(prepared, typed);
          StatePath best = mostLikelyStates(prepared, typed);
          StatePath onTheSpot = mostLikelyStates(c.typist, word.c_str(), typed.c_str(), flavour);
          // Exact equality is fair here: the overload that takes a word prepares it by the same
          // steps and then runs the same pass.
          EXPECT_EQ(onTheSpot.states, best.states);
          EXPECT_EQ(onTheSpot.probability, best.probability);
          if (paths.sum == 0.0) {
            EXPECT_EQ(plain, 0.0);
            EXPECT_EQ(logForward, -INFINITY);
            EXPECT_TRUE(best.states.empty());
            continue;
          }
          expectNear(plain, paths.sum);
          expectNear(std::exp(logForward), paths.sum);
          expectNear(backwardChance(prepared, typed), paths.sum);
          // No tolerance: the best path's chance must not exceed the sum even by rounding.
          EXPECT_GE(plain, best.probability);
          // Stops the test if the path is unknown to the enumeration, since the lookup below would
          // otherwise add an empty entry for it.
          ASSERT_EQ(paths.byStates.count(best.states), 1u);
          // Compares chances, not states, because rounding may make another of several equally
          // likely paths come out highest in the enumeration.
          expectNear(paths.byStates[best.states], paths.highest);
          expectNear(std::exp(best.logProbability), paths.highest);
          if (c.typist.P_swap == 0.0 && c.typist.P_undouble == 0.0 &&
              c.typist.insert.P_insert == 0.0) {
            // Without swaps, dropped doubles or inserted keys the pass
            // multiplies in the order of the paths, and the tie rule picks
            // the same one.
            EXPECT_EQ(best.states, paths.first);
            EXPECT_EQ(best.probability, paths.firstChance);
            ties += paths.tie;
          }
          // logLikelihoodOfPairs is given no flavour, so it is compared in the model flavour
          // alone. With a single pair its result should be the log of that pair's summed chance.
          if (flavour == TableFlavour::kModel && isLetters(word)) {
            double fitted = logLikelihoodOfPairs(c.typist, {{word, typed, 1.0}}, false);
            expectNear(fitted, std::log(paths.sum));
          }
        }
      }
    }
  }
  EXPECT_GT(ties, 0) << "no case tells the tie rule";
}

}  // namespace

}  // namespace typosim
