// The chain-length passes against a forward pass over the word's tables
// with every emission 1, and the skip ratio against every skip it bounds.
#include "models/chain_lengths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/typing_probability.h"
#include "models/typist_parameters.h"

namespace typosim {

namespace {

// The chance that the chain of n-letter words types exactly `length`
// characters: a forward pass over the tables of an n-letter word whose
// every state types 'a' for certain.
double lengthChanceByForwardPass(ChannelTables& tables, int n, int length) {
  TrellisTables word;
  prepareWord(tables, std::string(n, 'a'), &word);
  for (int s = 0; s < n; ++s) word.emission[s] = 1.0;
  return std::exp(logProbabilityOfTyping(word, std::string(length, 'a')));
}

TypistParameters withSwaps(const ModelParameters& model, double P_swap) {
  TypistParameters typist = TypistParameters(model);
  typist.P_swap = P_swap;
  return typist;
}

TEST(ChainLengthsTest, LengthChancesAreForwardPassesWithEveryEmissionOne) {
  const ModelParameters models[] = {
      defaultModelParameters, {0.03, 0.97, 4.0, 0.95, 0.05, 3.0}, {0.5, 0.5, 0.7, 0.3, 0.7, 0.2}};
  std::vector<double> working;
  for (const ModelParameters& model : models) {
    for (double P_swap : {0.0, 0.2}) {
      ChannelTables tables;
      startChannelTables(withSwaps(model, P_swap), TableFlavour::kModel, &tables);
      for (int n = 1; n <= 7; ++n) {
        for (int length = 1; length <= 10; ++length) {
          SCOPED_TRACE("deg_sp " + std::to_string(model.deg_sp) + " P_swap " +
                       std::to_string(P_swap) + " n " + std::to_string(n) + " length " +
                       std::to_string(length));
          double expected = lengthChanceByForwardPass(tables, n, length);
          EXPECT_NEAR(lengthChanceWithSwaps(tables, n, length, &working), expected,
                      1e-13 * expected);
          if (P_swap != 0.0) continue;
          ChainBounds chain;
          boundChain(tables, n, length, &chain);
          EXPECT_NEAR(chain.skipping[0], expected, 1e-13 * expected);
        }
      }
    }
  }
}

TEST(ChainLengthsTest, SkipRatioBoundsEverySkip) {
  for (double deg_sp : {0.01, 0.7, 4.0, 30.0}) {
    ModelParameters model = defaultModelParameters;
    model.deg_sp = deg_sp;
    ChannelTables tables;
    startChannelTables(model, TableFlavour::kModel, &tables);
    for (int n : {2, 5, 12}) {
      SCOPED_TRACE("deg_sp " + std::to_string(deg_sp) + " n " + std::to_string(n));
      ChainBounds chain;
      boundChain(tables, n, 4, &chain);
      double r = chain.skipRatio;
      ASSERT_GE(r, 0.0);
      for (int j = 0; j < n; ++j) {
        for (int k = j + 1; k < n; ++k) {
          EXPECT_LE(chain.initial[k], chain.initial[j] * std::pow(r, k - j)) << j << " to " << k;
          EXPECT_LE(transitionOf(chain, j, k),
                    transitionOf(chain, j, j + 1) * std::pow(r, k - j - 1))
              << j << " to " << k;
        }
      }
    }
  }
}

}  // namespace

}  // namespace typosim
