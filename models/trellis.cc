// The trellis of a prepared word against a typed string.
#include "models/trellis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace typosim {

namespace {

// Columns whose sum (or largest entry) falls below this are scaled up by a
// power of two, which is exact: the scaled passes multiply the same numbers
// as unscaled ones while these stay normal.
const double smallColumn = 0x1p-256;
// Columns whose size passes this are scaled down the same way. Only a swap
// term from a column far likelier than the last one (a column that fell by
// more than 2^256 in one character) makes one.
const double largeColumn = 0x1p256;

// 2^e when that is a normal number, else 0.
double normalPowerOfTwo(long e) {
  return e >= -1022 && e <= 1023 ? std::ldexp(1.0, static_cast<int>(e)) : 0.0;
}

// The earliest state from 0 to `to` that maximises column[from] into `to`.
int bestPredecessor(const TrellisTables& word, const double* column, int to) {
  const double* into = &word.into[to * word.n];
  int last = std::min(to, word.n - 1);
  int best = 0;
  double bestValue = column[0] * into[0];
  for (int from = 1; from <= last; ++from) {
    double value = column[from] * into[from];
    if (value > bestValue * tieRatio) {
      best = from;
      bestValue = value;
    }
  }
  return best;
}

// The best swap into j at character i >= 1, in the last column's units:
// from the start when i is 1 (*from = -1), otherwise the earliest best state
// of the column before last (*from).
double bestSwapInto(const TrellisTables& word, const PowerOfTwoColumns& columns, int i, int j,
                    int* from) {
  if (i == 1) {
    *from = -1;
    return columns.fromStart(swapMoveWeight(word, -1, j));
  }
  double value = 0.0;
  *from = 0;
  foldSwapMovesInto(word, columns.older(), j, [&](int s, double term) {
    if (s == 0 || term > value * tieRatio) {
      value = term;
      *from = s;
    }
  });
  return columns.fromOlder(value);
}

// Follows the back pointers from the state `last` landed on after the last
// character: back[i * n + to] is the state before a plain move into `to` at
// character i, or n + that state for a swap that ended at i, or 2n for a
// swap from the start, or insertedKeyCode for a key inserted from `to`.
int insertedKeyCode(int n) { return 2 * n + 1; }

std::vector<int> pathBack(const std::vector<int>& back, int n, int length, int last) {
  std::vector<int> states(length);
  int state = last;
  for (int i = length - 1; i >= 0;) {
    int code = i > 0 ? back[i * n + state] : -1;
    if (code == insertedKeyCode(n)) {
      states[i] = insertedKeyState(state);
      i -= 1;
      continue;
    }
    if (code < n) {
      states[i] = state;
      state = code;
      i -= 1;
      continue;
    }
    states[i] = state - 1;  // letter `state` typed first, then the one before
    states[i - 1] = state;
    state = code - n;
    i -= 2;
  }
  return states;
}

template <bool kSwaps, bool kInserts>
BestPath bestPathWith(const TrellisTables& word, std::string_view typed) {
  int n = word.n;
  int length = static_cast<int>(typed.size());
  PowerOfTwoColumns columns(n, kSwaps);
  std::vector<int> back(length * n, 0);
  const double* emission = emissionRow(word, typed[0]);
  double* first = columns.next();
  for (int s = 0; s < n; ++s) first[s] = word.initial[s] * emission[s];
  columns.close(0, 0.0);
  for (int i = 1; i < length; ++i) {
    const double* before = emission;
    emission = emissionRow(word, typed[i]);
    const double* last = columns.last();
    double* next = columns.next();
    double largest = 0.0;
    for (int to = 0; to < n; ++to) {
      int from = bestPredecessor(word, last, to);
      back[i * n + to] = from;
      double value = last[from] * word.into[to * n + from] * emission[to];
      if (kSwaps && to > 0) {
        double swapped =
            withSwapKeys(bestSwapInto(word, columns, i, to - 1, &from), before, emission, to - 1);
        if (swapped > value * tieRatio) {
          value = swapped;
          back[i * n + to] = from < 0 ? 2 * n : n + from;
        }
      }
      if (kInserts) {
        double inserted = last[to] * insertedKeyWeight(word, typedCode(typed[i]), to);
        if (inserted > value * tieRatio) {
          value = inserted;
          back[i * n + to] = insertedKeyCode(n);
        }
      }
      next[to] = value;
      largest = std::max(largest, value);
    }
    columns.close(i, largest);
  }
  int last = bestPredecessor(word, columns.last(), n);
  BestPath path = {columns.last()[last] * word.into[n * n + last], columns.exponent(), {}};
  if (path.scaled > 0.0) path.states = pathBack(back, n, length, last);
  return path;
}

}  // namespace

PowerOfTwoColumns::PowerOfTwoColumns(int n, bool swaps)
    : n_(n), heap_(n > stackColumnLength ? 3 * n : 0), swaps_(swaps) {
  older_ = n > stackColumnLength ? heap_.data() : stack_;
  last_ = older_ + n;
  next_ = last_ + n;
}

double PowerOfTwoColumns::fromStart(double weight) const {
  return std::ldexp(weight, static_cast<int>(-lastExponent_));
}

double PowerOfTwoColumns::olderByLdexp(double weight) const {
  return std::ldexp(weight, static_cast<int>(olderExponent_ - lastExponent_));
}

void PowerOfTwoColumns::scaleLast(long e) {
  double factor = normalPowerOfTwo(e);
  if (factor != 0.0) {
    for (int s = 0; s < n_; ++s) last_[s] *= factor;
  } else {
    for (int s = 0; s < n_; ++s) last_[s] = std::ldexp(last_[s], static_cast<int>(e));
  }
  lastExponent_ -= e;
}

bool PowerOfTwoColumns::close(int i, double size) {
  std::swap(older_, last_);
  std::swap(last_, next_);
  olderExponent_ = lastExponent_;
  olderFactor_ = 1.0;
  if (i == 0 || !(size > 0.0) || (size >= smallColumn && size <= largeColumn)) return true;
  int e;
  std::frexp(size, &e);
  scaleLast(-e);
  if (swaps_ && olderExponent_ - lastExponent_ > kMaxScaleGap) {
    scaleLast(lastExponent_ - (olderExponent_ - kMaxScaleGap));
  }
  olderFactor_ = normalPowerOfTwo(olderExponent_ - lastExponent_);
  return true;
}

double PowerOfTwoColumns::impossible() const { return -std::numeric_limits<double>::infinity(); }

double PowerOfTwoColumns::finish(double probability) const {
  return std::log(probability) + static_cast<double>(lastExponent_) * std::log(2.0);
}

bool UnscaledColumns::close(int, double) { return PowerOfTwoColumns::close(0, 0.0); }

BestPath bestTrellisPath(const TrellisTables& word, std::string_view typed) {
  if (word.inserts) {
    return word.swaps ? bestPathWith<true, true>(word, typed)
                      : bestPathWith<false, true>(word, typed);
  }
  return word.swaps ? bestPathWith<true, false>(word, typed)
                    : bestPathWith<false, false>(word, typed);
}

void backwardTrellis(const TrellisTables& word, std::string_view typed, const double* scale,
                     std::vector<double>* beta) {
  int n = word.n;
  int length = static_cast<int>(typed.size());
  beta->assign(length * n, 0.0);
  for (int s = 0; s < n; ++s) (*beta)[(length - 1) * n + s] = word.into[n * n + s] / scale[length];
  for (int i = length - 2; i >= 0; --i) {
    const double* emission = emissionRow(word, typed[i + 1]);
    const double* next = &(*beta)[(i + 1) * n];
    for (int from = 0; from < n; ++from) {
      double sum = 0.0;
      for (int to = from; to < n; ++to) sum += word.into[to * n + from] * emission[to] * next[to];
      if (word.inserts) sum += insertedKeyWeight(word, typedCode(typed[i + 1]), from) * next[from];
      double value = sum / scale[i + 1];
      if (word.swaps && i + 2 < length) {
        const double* after = emissionRow(word, typed[i + 2]);
        const double* later = &(*beta)[(i + 2) * n];
        double swapped = 0.0;
        for (int j = from; j + 1 < n; ++j) {
          swapped += withSwapKeys(swapMoveWeight(word, from, j), emission, after, j) * later[j + 1];
        }
        value += swapped / (scale[i + 1] * scale[i + 2]);
      }
      (*beta)[i * n + from] = value;
    }
  }
}

}  // namespace typosim
