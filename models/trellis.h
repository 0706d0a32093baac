// The trellis of a prepared word against a typed string: the one forward
// recurrence (a sum over paths), the one best-path recurrence (a maximum
// with back-pointers) and the one backward recurrence, every one of them
// with the word's swaps and inserted keys. How a column is scaled is the caller's: a policy
// (below) that the forward recurrence is instantiated with.
#ifndef TYPOSIM_MODELS_TRELLIS_H_
#define TYPOSIM_MODELS_TRELLIS_H_

#include <string_view>
#include <vector>

#include "models/channel_tables.h"

namespace typosim {

// Paths that multiply the same factors in other orders are equally likely,
// yet their products can differ in the last bits; values closer than this
// ratio count as equal.
constexpr double tieRatio = 1.0 + 1e-9;

// The emission row of a typed character: entry s is the chance that letter
// state s types it.
inline const double* emissionRow(const TrellisTables& word, char c) {
  return &word.emission[typedCode(c) * word.n];
}

// The swap term, in one order of operations for every pass: `moves` (the
// weight of the moves that swap into j) times the two keys typed the other
// way round, letter j + 1's key from `firstRow`, then letter j's from
// `secondRow`.
inline double withSwapKeys(double moves, const double* firstRow, const double* secondRow, int j) {
  return moves * firstRow[j + 1] * secondRow[j];
}

// Gives fold(s, older[s] x the move from s that swaps into j) for each
// state s of the column before last, from 0 to j in that order.
template <typename Fold>
void foldSwapMovesInto(const TrellisTables& word, const double* older, int j, Fold&& fold) {
  const double* into = &word.intoSwap[j * word.n];
  for (int s = 0; s <= j; ++s) fold(s, older[s] * into[s]);
}

// The forward recurrence over `typed`: column 0 is initial x emission, column i sums the
// plain moves from column i - 1 into each state, times its emission, and,
// with kSwaps, adds the swaps that land on it, their first key typed at
// i - 1 from the state after the swap's letter, and, with kInserts, the
// stay on it from column i - 1 that types typed[i] as an inserted key. After each column,
// columns.close(i, total) is given the column's sum (added in state order)
// and may rescale it; false ends the pass with columns.impossible(). The
// move to the final state ends it: columns.finish(probability in the last
// column's units). `Columns` gives the storage and the units:
//   double* next();                the column being computed (i)
//   const double* last();          column i - 1
//   const double* older();         column i - 2
//   double fromStart(double w);    a weight at the start in column i - 1's units
//   double fromOlder(double w);    a weight in column i - 2's units in i - 1's
//   bool close(int i, double total);
//   double impossible();
//   double finish(double probability);
// The order of the floating-point operations is fixed here, so every policy
// that scales by exact powers of two gives the unscaled sums bit for bit
// while they are normal numbers.
// REQUIRES: word.n >= 1 and typed holds at least one character.
template <bool kSwaps, bool kInserts, typename Columns>
double forwardTrellis(const TrellisTables& word, std::string_view typed, Columns& columns) {
  int n = word.n;
  const double* emission = emissionRow(word, typed[0]);
  double* first = columns.next();
  double total = 0.0;
  for (int s = 0; s < n; ++s) {
    first[s] = word.initial[s] * emission[s];
    total += first[s];
  }
  if (!columns.close(0, total)) return columns.impossible();
  for (std::size_t i = 1; i < typed.size(); ++i) {
    const double* before = emission;
    emission = emissionRow(word, typed[i]);
    const double* last = columns.last();
    double* next = columns.next();
    total = 0.0;
    for (int to = 0; to < n; ++to) {
      const double* into = &word.into[to * n];
      double sum = 0.0;
      if (kSwaps && to > 0 && i > 1) {
        // The plain moves into `to` and the swaps into to - 1 (landing on
        // `to`), each summed from state 0 on, side by side.
        const double* older = columns.older();
        const double* intoSwap = &word.intoSwap[(to - 1) * n];
        double swapSum = 0.0;
        for (int from = 0; from < to; ++from) {
          sum += last[from] * into[from];
          swapSum += older[from] * intoSwap[from];
        }
        sum += last[to] * into[to];
        next[to] = sum * emission[to];
        // typed[i - 1] from letter `to`, typed[i] from letter to - 1
        next[to] += withSwapKeys(columns.fromOlder(swapSum), before, emission, to - 1);
      } else {
        for (int from = 0; from <= to; ++from) sum += last[from] * into[from];
        next[to] = sum * emission[to];
        if (kSwaps && to > 0) {
          double swaps = columns.fromStart(swapMoveWeight(word, -1, to - 1));
          next[to] += withSwapKeys(swaps, before, emission, to - 1);
        }
      }
      if (kInserts) next[to] += last[to] * insertedKeyWeight(word, typedCode(typed[i]), to);
      total += next[to];
    }
    if (!columns.close(static_cast<int>(i), total)) return columns.impossible();
  }
  const double* last = columns.last();
  const double* intoFinal = &word.into[n * n];
  double probability = 0.0;
  for (int s = 0; s < n; ++s) probability += last[s] * intoFinal[s];
  return columns.finish(probability);
}

// The forward recurrence with the word's own swaps and inserted keys:
// kSwaps when it may swap, kInserts when it may insert.
template <typename Columns>
double forwardTrellis(const TrellisTables& word, std::string_view typed, Columns& columns) {
  if (word.inserts) {
    return word.swaps ? forwardTrellis<true, true>(word, typed, columns)
                      : forwardTrellis<false, true>(word, typed, columns);
  }
  return word.swaps ? forwardTrellis<true, false>(word, typed, columns)
                    : forwardTrellis<false, false>(word, typed, columns);
}

// Columns kept three at a time, each scaled by an exact power of two
// whenever its sum (or, for the best path, its largest entry) falls below
// 2^-256 or passes 2^256; real = stored x 2^exponent. No allocation for
// words of up to 64 letters.
//
// With `swaps`, a swap term takes the column before last into the last
// column's units, so after scaling the last column is kept within 2^700
// of the one before it: the older column's entries sum to at most 2^256
// (times at most 2^7 states), so a swap term stays below 2^963 and every
// sum of them finite. A column that fell by more than 2^700 in one
// character keeps fewer digits of its smallest entries, where the swap
// term would otherwise overflow; wherever the gap is smaller nothing
// changes.
class PowerOfTwoColumns {
 public:
  explicit PowerOfTwoColumns(int n, bool swaps = false);
  PowerOfTwoColumns(const PowerOfTwoColumns&) = delete;
  PowerOfTwoColumns& operator=(const PowerOfTwoColumns&) = delete;

  double* next() { return next_; }
  const double* last() const { return last_; }
  const double* older() const { return older_; }
  long exponent() const { return lastExponent_; }
  double fromStart(double weight) const;
  double fromOlder(double weight) const {
    return olderFactor_ != 0.0 ? weight * olderFactor_ : olderByLdexp(weight);
  }
  // Moves next into last (scaling it when `size` is small, after column 0)
  // and last into older.
  bool close(int i, double size);
  double impossible() const;
  // The natural logarithm of `probability` in the last column's units.
  double finish(double probability) const;

 private:
  static const int stackColumnLength = 64;
  // fromOlder where 2^(olderExponent_ - lastExponent_) is not a normal
  // number.
  double olderByLdexp(double weight) const;
  // Multiplies the last column by 2^e.
  void scaleLast(long e);
  int n_;
  double stack_[3 * stackColumnLength];
  std::vector<double> heap_;
  double* older_;
  double* last_;
  double* next_;
  long olderExponent_ = 0;
  long lastExponent_ = 0;
  // 2^(olderExponent_ - lastExponent_) when that is a normal number, else
  // 0: multiplying by a normal power of two rounds once, as ldexp does, so
  // the product is ldexp's bit for bit.
  double olderFactor_ = 1.0;
  bool swaps_;
  static const long kMaxScaleGap = 700;
};

// PowerOfTwoColumns that never scale: finish gives the probability itself,
// the plain product sums, 0 where they underflow. For forwardTrellis, whose
// template calls these close and finish in place of the base's.
class UnscaledColumns : public PowerOfTwoColumns {
 public:
  explicit UnscaledColumns(int n) : PowerOfTwoColumns(n) {}
  bool close(int i, double size);
  double finish(double probability) const { return probability; }
};

// The best path through the trellis, by the forward recurrence with max in
// place of sum (PowerOfTwoColumns, scaled by their largest entry): among
// equal paths (within tieRatio) the earliest last state, and from there
// back the earliest state at each step, a plain move before the swap, and
// either before an inserted key.
// `scaled` is the path's probability in the units 2^`exponent`; states as
// StatePath::states, empty when no path is above 0.
struct BestPath {
  double scaled;
  long exponent;
  std::vector<int> states;
};
// REQUIRES: word.n >= 1 and typed holds at least one character.
BestPath bestTrellisPath(const TrellisTables& word, std::string_view typed);

// The backward recurrence, scaled by the forward pass's factors scale[0] to
// scale[length] (the sums taken out of each row, then the move to the final
// state): beta[i * n + s] is the chance of typing typed[i + 1...] and ending
// from letter state s at character i, over scale[i + 1] x ... x
// scale[length], swaps and inserted keys included. Fills length x n
// entries.
// REQUIRES: word.n >= 1, typed holds at least one character, and `scale`
// holds the factors of a forward pass over the same word and typing whose
// rows were divided by their sums (fitting's).
void backwardTrellis(const TrellisTables& word, std::string_view typed, const double* scale,
                     std::vector<double>* beta);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_TRELLIS_H_
