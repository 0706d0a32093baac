// The bounds of the column search on every word below a child of the
// prefix: the union bound, the position bound (by the moves or by the skip
// ratio) and the ending bound. Each is in the scaled units, without the
// prior, and only adds, multiplies and takes the largest of numbers of at
// least 0 that are each at least what any word below has there
// (docs/corrector.md gives the proofs).
#ifndef TYPOSIM_MODELS_COLUMN_BOUNDS_H_
#define TYPOSIM_MODELS_COLUMN_BOUNDS_H_

#include "models/column_search.h"
#include "models/lexicon.h"

namespace typosim {

// Each bound takes a child at `depth` + 1 whose state `depth` has `column`
// (`length` entries), with the prefix's state in `search` entered up to
// `depth`. REQUIRES: depth + 1 < search.chain.n for all but unionBound.

// The paths that leave the prefix's states after character i (from the
// parent's states, `leaving`, or the child's own) and type the rest from
// later states, each typing any character with the best of `letters`, the
// letters below the child; those that end in the prefix's states; and
// those that skip the whole prefix.
double unionBound(const ColumnSearch& search, int depth, const double* column,
                  const double* leaving, unsigned letters);

// The paths as in unionBound, but each later state j types each character
// with the best of `letters`[j - depth - 1], the letters that stand at its
// own position below the child; every move summed one by one, so it holds
// for any chain. REQUIRES: !search.byRatio.
double positionBoundByMoves(ColumnSearch& search, int depth, const double* column,
                            const unsigned* letters);

// positionBoundByMoves through the chain's skip ratio: the later states
// summed once, weighted by its powers. REQUIRES: search.byRatio.
double positionBoundBySkipRatio(ColumnSearch& search, int depth, const double* column,
                                const unsigned* letters);

// The bound from the ending class of `child`; the first call for a tree
// fills the classes' bounds. REQUIRES: search.byRatio.
double endingBound(ColumnSearch& search, int depth, const double* column, const LexiconNode& child);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_COLUMN_BOUNDS_H_
