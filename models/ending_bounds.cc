// One pass over a tree's ending classes, each after the classes its edges
// lead to.
#include "models/ending_bounds.h"

#include <algorithm>
#include <cstddef>

namespace typosim {

namespace {

// Sets (when `first`) or raises each ahead[i] to the bound of
// boundEndingClasses for state j typing with `emission` and the states
// after it bounded by `after`.
void takeLargerAhead(const ChainBounds& chain, int j, int length, const double* emission,
                     const double* after, bool first, double* ahead) {
  const double* row = chain.rows + j * (chain.n + 1);
  double repeat = row[j], onward = j + 1 < chain.n ? row[j + 1] : 0.0, ratio = chain.skipRatio;
  double later = emission[length - 1] * row[chain.n];
  double afterNext = after[length - 1];
  double value = later + ratio * afterNext;
  ahead[length - 1] = first ? value : std::max(ahead[length - 1], value);
  for (int i = length - 2; i >= 0; --i) {
    double afterHere = after[i];
    later = emission[i] * (repeat * later + onward * afterNext);
    value = later + ratio * afterHere;
    ahead[i] = first ? value : std::max(ahead[i], value);
    afterNext = afterHere;
  }
}

}  // namespace

// For an ending w of the class c at position p, let later_j[i] be the
// chance that the chain, having moved into state j >= p before character
// i, types characters i to the end with w's letters, and
// A_j[i] = sum over k >= j of r^(k - j) later_k[i]. A move from j to k > j
// is at most the move to j + 1 times r^(k - j - 1), so
//   later_p[i] <= e(w_p, i) (T(p, p) later_p[i + 1] + T(p, p + 1) A_(p+1)[i + 1]),
//   A_p[i] = later_p[i] + r A_(p+1)[i],
// from later_p[length - 1] = e(w_p, length - 1) T(p, n). These only add and
// multiply numbers of at least 0, so with A_(p+1) raised to the bound of the
// class that follows w_p, they still bound A_p: each edge gives a bound for
// the endings through it, and the class takes the largest at each i.
void boundEndingClasses(const ChainBounds& chain, const ScaledTyping& typing,
                        const LexiconTree& tree, std::vector<double>* aheadSpace) {
  int length = typing.length;
  std::size_t stride = static_cast<std::size_t>(length);
  if (aheadSpace->size() < tree.classes.size() * stride) {
    aheadSpace->resize(tree.classes.size() * stride);
  }
  for (std::size_t c = 0; c < tree.classes.size(); ++c) {
    const EndingClass& ending = tree.classes[c];
    double* ahead = &(*aheadSpace)[c * stride];
    if (ending.edgeCount == 0) std::fill(ahead, ahead + length, 0.0);
    for (int e = ending.firstEdge; e < ending.firstEdge + ending.edgeCount; ++e) {
      const double* after = &(*aheadSpace)[tree.edges[e].target * stride];
      const double* emission = &typing.emission[tree.edges[e].letter * length];
      takeLargerAhead(chain, ending.position, length, emission, after, e == ending.firstEdge,
                      ahead);
    }
  }
}

}  // namespace typosim
