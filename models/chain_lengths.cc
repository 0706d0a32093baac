// The chain-length passes and the skip ratio of the spelling chain.
#include "models/chain_lengths.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "models/trellis.h"

namespace typosim {

namespace {

// The backward pass of the n-letter chain over `length` characters with
// every emission 1, swaps and inserted keys included when `allSteps` and the
// tables have them:
// (*beta)[i * n + s] is the chance that the chain standing on letter state s
// after character i types exactly length - 1 - i more characters before the
// final state. Moves that may drop a double count as any word's could
// (Doubled::kUnknown at every letter), so that the chances are at least
// every n-letter word's. `word` is working space.
void unitBackward(ChannelTables& tables, int n, int length, bool allSteps, TrellisTables* word,
                  std::vector<double>* beta) {
  prepareWord(tables, std::string(n, 'a'), word);
  if (tables.record().P_undouble != 0.0) {
    std::vector<Doubled> unknown(n, Doubled::kUnknown);
    prepareMoves(tables, n, unknown.data(), word);
  }
  word->emission.assign(27 * n, 1.0);
  word->swaps = word->swaps && allSteps;
  word->inserts = word->inserts && allSteps;
  if (word->inserts) word->insertion.assign(27 * n, 1.0);
  std::vector<double> unitScale(length + 1, 1.0);
  backwardTrellis(*word, std::string(length, 'a'), unitScale.data(), beta);
}

// Fills `lengths` with ChainBounds::ends of the n-letter chain for a typing
// of `length` characters: the unit backward pass without swaps, read by the
// number of characters left.
void typingLengths(ChannelTables& tables, int n, int length, std::vector<double>* lengths) {
  TrellisTables word;
  std::vector<double> beta;
  unitBackward(tables, n, length, false, &word, &beta);
  std::vector<double>& ends = *lengths;
  ends.assign(n * (length + 1), 0.0);
  for (int m = 1; m <= length; ++m) {
    for (int j = 0; j < n; ++j) ends[j * (length + 1) + m] = beta[(length - m) * n + j];
  }
}

// The largest ratio of each entry of `table` from `first` to `last` - 1
// to the one before it, at least `ratio`; -1 when a 0 comes before an
// entry above 0.
double largestRatio(const double* table, int first, int last, double ratio) {
  for (int k = first; k + 1 < last && ratio >= 0.0; ++k) {
    if (!(table[k + 1] > 0.0)) continue;
    if (!(table[k] > 0.0) || !std::isfinite(table[k + 1] / table[k])) return -1.0;
    ratio = std::max(ratio, table[k + 1] / table[k]);
  }
  return ratio;
}

// ChainBounds::skipRatio of the chain's tables.
double skipRatioOf(const ChainBounds& chain) {
  double ratio = largestRatio(chain.initial, 0, chain.n, 0.0);
  for (int j = 0; j < chain.n; ++j) {
    ratio = largestRatio(chain.rows + j * (chain.n + 1), j + 1, chain.n, ratio);
  }
  if (ratio < 0.0) return -1.0;
  ratio *= 1.0 + 1e-12;
  return std::pow(ratio, chain.n) <= 0x1p256 ? ratio : -1.0;
}

}  // namespace

void boundChain(ChannelTables& tables, int n, int length, ChainBounds* chain) {
  const double* spelling = spellingTablesOf(tables, n);
  chain->n = n;
  chain->length = length;
  chain->initial = spelling;
  chain->rows = spelling + n;
  chain->skipRatio = skipRatioOf(*chain);
  typingLengths(tables, n, length, &chain->ends);
  const std::vector<double>& ends = chain->ends;
  chain->aheadEnds.assign((n + 1) * (length + 1), 0.0);
  for (int d = n - 1; d >= 0 && chain->skipRatio >= 0.0; --d) {
    for (int m = 0; m <= length; ++m) {
      chain->aheadEnds[d * (length + 1) + m] =
          ends[d * (length + 1) + m] +
          chain->skipRatio * chain->aheadEnds[(d + 1) * (length + 1) + m];
    }
  }
  chain->skipping.assign(n + 1, 0.0);
  for (int d = n - 1; d >= 0; --d) {
    chain->skipping[d] =
        chain->skipping[d + 1] + chain->initial[d] * ends[d * (length + 1) + length];
  }
  chain->movingOn.assign(n * (length + 1), 0.0);
  for (int s = 0; s < n; ++s) {
    double* here = &chain->movingOn[s * (length + 1)];
    for (int d = n - 1; d > s; --d) {
      for (int m = 1; m <= length; ++m) {
        here[m] += transitionOf(*chain, s, d) * ends[d * (length + 1) + m];
      }
    }
  }
}

double lengthChanceWithSwaps(ChannelTables& tables, int n, int length, std::vector<double>* beta) {
  TrellisTables word;
  unitBackward(tables, n, length, true, &word, beta);
  const std::vector<double>& after = *beta;
  double chance = 0.0;
  for (int j = 0; j < n; ++j) chance += word.initial[j] * after[j];
  for (int j = 0; word.swaps && j + 1 < n && length >= 2; ++j) {
    chance += swapMoveWeight(word, -1, j) * after[n + j + 1];
  }
  return chance;
}

}  // namespace typosim
