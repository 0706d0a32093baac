// How many characters the spelling chain of n-letter words types from each
// state, with every emission taken as 1: the corrector's bounds on the
// later states of a word, and the skip ratio that sums those states once.
#ifndef TYPOSIM_MODELS_CHAIN_LENGTHS_H_
#define TYPOSIM_MODELS_CHAIN_LENGTHS_H_

#include <vector>

#include "models/channel_tables.h"

namespace typosim {

// The spelling chain of n-letter words read for bounds on a typing of
// `length` characters.
struct ChainBounds {
  int n = 0;
  int length = 0;
  const double* initial = nullptr;
  const double* rows = nullptr;  // row s: n + 1 entries
  // movingOn[s * (length + 1) + m]: the chance of moving from letter state
  // s to any later letter state and typing exactly m characters from there
  // to the final state.
  std::vector<double> movingOn;
  // skipping[d]: the chance that the first state is d or later and the
  // chain types exactly `length` characters.
  std::vector<double> skipping;
  // ends[j * (length + 1) + m]: the chance that the chain entering letter
  // state j types exactly m characters before the final state.
  std::vector<double> ends;
  // A ratio r with transition(j, k) <= transition(j, j + 1) r^(k - j - 1)
  // for all letter states j < k, and initial[k] <= initial[j] r^(k - j) for
  // j < k (the skips fall off as a power, so r is the power's base, raised a
  // little against rounding); -1 when no finite ratio holds (a table with a
  // 0 before a skip it allows), or when its powers up to the word's length
  // pass 2^256, so that the bounds built on them could overflow (deg_sp far
  // below 1 for a long word).
  double skipRatio = -1.0;
  // aheadEnds[d * (length + 1) + m], with a skip ratio r, for d = 0 to n:
  // the sum over letter states j >= d of r^(j - d) ends[j][m].
  std::vector<double> aheadEnds;
};

// The transition from letter state `from` to state `to` (n: the final one).
// REQUIRES: 0 <= from < chain.n, 0 <= to <= chain.n.
inline double transitionOf(const ChainBounds& chain, int from, int to) {
  return chain.rows[from * (chain.n + 1) + to];
}

// Fills `chain` for n-letter words typed as `length` characters, its
// tables read from `tables` (which must outlive its use). Reuses the room
// of its vectors. REQUIRES: n >= 1, length >= 1.
void boundChain(ChannelTables& tables, int n, int length, ChainBounds* chain);

// The chance that the chain of n-letter words, swaps and the stays of
// inserted keys included, types
// exactly `length` characters before the final state: the backward pass
// with every emission 1. With P_undouble above 0 it is a bound on that
// chance for every n-letter word: each move that may drop a double keeps
// its whole weight and adds the dropped part (Doubled::kUnknown). `beta` is working space.
// REQUIRES: n >= 1, length >= 1.
double lengthChanceWithSwaps(ChannelTables& tables, int n, int length, std::vector<double>* beta);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_CHAIN_LENGTHS_H_
