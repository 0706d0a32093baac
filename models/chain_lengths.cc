// The chain-length passes and the skip ratio of the spelling chain.
#include "models/chain_lengths.h"

#include <algorithm>
#include <cmath>

namespace typosim {

namespace {

// Fills `lengths` with ChainBounds::ends of `chain` for a typing of
// `length` characters.
void typingLengths(const ChainBounds& chain, int length, std::vector<double>* lengths) {
  int n = chain.n;
  std::vector<double>& ends = *lengths;
  ends.assign(n * (length + 1), 0.0);
  for (int m = 1; m <= length; ++m) {
    for (int j = n - 1; j >= 0; --j) {
      double sum = m == 1 ? transitionOf(chain, j, n) : 0.0;
      if (m > 1) {
        for (int k = j; k < n; ++k) {
          sum += transitionOf(chain, j, k) * ends[k * (length + 1) + m - 1];
        }
      }
      ends[j * (length + 1) + m] = sum;
    }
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
  typingLengths(*chain, length, &chain->ends);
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

double lengthChanceWithSwaps(ChannelTables& tables, int n, int length,
                             std::vector<double>* afterSpace) {
  const double* initial = spellingTablesOf(tables, n);
  const double* rows = initial + n;
  const double* swaps = swapTablesOf(tables, n);
  // after[j * (length + 1) + m]: having typed letter state j's characters,
  // the chance of typing exactly m more.
  std::vector<double>& after = *afterSpace;
  after.assign(n * (length + 1), 0.0);
  for (int m = 0; m <= length; ++m) {
    for (int j = n - 1; j >= 0; --j) {
      const double* row = rows + j * (n + 1);
      double sum = m == 0 ? row[n] : 0.0;
      for (int k = j; k < n && m >= 1; ++k) sum += row[k] * after[k * (length + 1) + m - 1];
      const double* swap = swaps + (n - 1) * (j + 1);
      for (int t = j; t + 1 < n && m >= 2; ++t) {
        sum += swap[t] * after[(t + 1) * (length + 1) + m - 2];
      }
      after[j * (length + 1) + m] = sum;
    }
  }
  double chance = 0.0;
  for (int j = 0; j < n; ++j) chance += initial[j] * after[j * (length + 1) + length - 1];
  for (int j = 0; j + 1 < n && length >= 2; ++j) {
    chance += swaps[j] * after[(j + 1) * (length + 1) + length - 2];
  }
  return chance;
}

}  // namespace typosim

