// The union, position and ending bounds of the column search.
#include "models/column_bounds.h"

#include <algorithm>
#include <cstddef>

#include "models/ending_bounds.h"

namespace typosim {

namespace {

// The bound on every word below a child at `depth` + 1 whose state `depth`
// has `column`, given ahead[i] at least the sum over the later states j of
// r^(j - depth - 1) times the chance that the chain, having moved into j
// before character i, types characters i to the end with the word's
// letters (r the skip ratio): the paths that end in the prefix's states;
// those that start in a later state (initial[j] is at most
// initial[depth + 1] r^(j - depth - 1)); and those that move into a later
// state after character i, from the parent's states (prefixAhead) or the
// child's (its move to the next state times the same powers of r).
double boundFromAhead(const ColumnSearch& search, int depth, const double* column,
                      const double* ahead) {
  const ChainBounds& chain = search.chain;
  int length = search.typing->length;
  const double* prefixAhead = &search.prefixAhead[depth * length];
  double next = transitionOf(chain, depth, depth + 1);
  double bound = search.ending[depth] + column[length - 1] * transitionOf(chain, depth, chain.n) +
                 chain.initial[depth + 1] * ahead[0];
  for (int i = 0; i + 1 < length; ++i) bound += (prefixAhead[i] + column[i] * next) * ahead[i + 1];
  return bound;
}

}  // namespace

// rest, the product of the best chances from character i + 1 on, grows as
// i falls.
double unionBound(const ColumnSearch& search, int depth, const double* column,
                  const double* leaving, unsigned letters) {
  const ChainBounds& chain = search.chain;
  const ScaledTyping& typing = *search.typing;
  int length = typing.length;
  BestRows best = bestRowsOf(typing, letters);
  const double* moving = &chain.movingOn[depth * (length + 1)];
  double bound = leaving[length] + column[length - 1] * transitionOf(chain, depth, chain.n);
  double rest = bestAt(best, length - 1);
  for (int i = length - 2; i >= 0; --i) {
    bound += (leaving[i] + column[i] * moving[length - 1 - i]) * rest;
    rest *= bestAt(best, i);
  }
  return bound + chain.skipping[depth + 1] * rest;
}

// For each later state j from the last down, later[i] bounds the chance
// that the chain, having moved into j before character i, types characters
// i to the end.
double positionBoundByMoves(ColumnSearch& search, int depth, const double* column,
                            const unsigned* letters) {
  const ChainBounds& chain = search.chain;
  const ScaledTyping& typing = *search.typing;
  int n = chain.n, length = typing.length;
  const double* into = &search.into[depth * n * length];
  double bound = search.ending[depth] + column[length - 1] * transitionOf(chain, depth, n);
  for (int j = n - 1; j > depth; --j) {
    const double* row = chain.rows + j * (n + 1);
    BestRows best = bestRowsOf(typing, letters[j - depth - 1]);
    double* later = &search.later[j * length];
    later[length - 1] = bestAt(best, length - 1) * row[n];
    for (int i = length - 2; i >= 0; --i) {
      double moves = 0.0;
      for (int k = j + 1; k < n; ++k) moves += row[k] * search.later[k * length + i + 1];
      later[i] = bestAt(best, i) * (row[j] * later[i + 1] + moves);
    }
    double move = transitionOf(chain, depth, j);
    double sum = chain.initial[j] * later[0];
    for (int i = 0; i + 1 < length; ++i) {
      sum += (into[j * length + i] + column[i] * move) * later[i + 1];
    }
    bound += sum;
  }
  return bound;
}

// Every move to a later state is at most the move to the next state times
// a power of the skip ratio r, so ahead[i] = sum over later states j of
// r^(j - depth - 1) later_j[i] serves boundFromAhead.
double positionBoundBySkipRatio(ColumnSearch& search, int depth, const double* column,
                                const unsigned* letters) {
  const ChainBounds& chain = search.chain;
  const ScaledTyping& typing = *search.typing;
  int n = chain.n, length = typing.length;
  double ratio = chain.skipRatio;
  double* ahead = search.ahead.data();
  std::fill(ahead, ahead + length, 0.0);
  for (int j = n - 1; j > depth; --j) {
    const double* row = chain.rows + j * (n + 1);
    BestRows best = bestRowsOf(typing, letters[j - depth - 1]);
    double repeat = row[j], onward = j + 1 < n ? row[j + 1] : 0.0;
    double later = bestAt(best, length - 1) * row[n];
    double aheadAfter = ahead[length - 1];  // the next states' sum, before this state joins it
    ahead[length - 1] = later + ratio * aheadAfter;
    for (int i = length - 2; i >= 0; --i) {
      later = bestAt(best, i) * (repeat * later + onward * aheadAfter);
      aheadAfter = ahead[i];
      ahead[i] = later + ratio * aheadAfter;
    }
  }
  return boundFromAhead(search, depth, column, ahead);
}

double endingBound(ColumnSearch& search, int depth, const double* column,
                   const LexiconNode& child) {
  if (!search.endingsBounded) {
    boundEndingClasses(search.chain, *search.typing, *search.tree, &search.endingAhead);
    search.endingsBounded = true;
  }
  std::size_t stride = static_cast<std::size_t>(search.typing->length);
  return boundFromAhead(search, depth, column, &search.endingAhead[child.endingClass * stride]);
}

}  // namespace typosim
