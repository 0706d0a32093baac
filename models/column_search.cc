// The column search: a prefix's forward columns carried down the tree, its
// children bounded and entered best first.
#include "models/column_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "models/column_bounds.h"

namespace typosim {

namespace {

void searchNode(ColumnSearch& search, const LexiconNode& node, int depth, TopWords& top);

// Offers the word at a leaf, its score estimated from the columns of all
// its states (or, where that sum is not a normal number, taken as it is).
void scoreLeaf(ColumnSearch& search, const LexiconNode& leaf, TopWords& top) {
  int n = search.chain.n;
  int length = search.typing->length;
  double scaled = 0.0;
  for (int s = 0; s < n; ++s) {
    scaled += search.columns[s * length + length - 1] * transitionOf(search.chain, s, n);
  }
  double logEstimate = std::isnormal(scaled) ? std::log(scaled) + search.typing->logScale +
                                                   search.tree->maxLogPrior(leaf)
                                             : std::numeric_limits<double>::infinity();
  offerScored(*search.lexicon, *search.tables, *search.typed, leaf.word, logEstimate, top);
}

// base[i]: the moves of the prefix's states (0 to depth - 1) into state
// `depth` after character i, summed exactly.
void movesInto(ColumnSearch& search, int depth, double* base) {
  const ChainBounds& chain = search.chain;
  int length = search.typing->length;
  std::fill(base, base + length, 0.0);
  for (int s = 0; s < depth; ++s) {
    double move = transitionOf(chain, s, depth);
    const double* column = &search.columns[s * length];
    for (int i = 0; i < length; ++i) base[i] += column[i] * move;
  }
}

// Fills the base (the moves into state `depth`), ending and leaving of
// `depth`, from those of depth - 1 and the column of state depth - 1, now
// part of the prefix: when byRatio, leaving through prefixAhead and the
// chain's aheadEnds (with its skip ratio); otherwise through into, the
// moves into each later state, summed exactly.
void enterPrefix(ColumnSearch& search, int depth) {
  const ChainBounds& chain = search.chain;
  int n = chain.n, length = search.typing->length;
  bool byRatio = search.byRatio;
  double* base = &search.base[depth * length];
  double* prefixAhead = &search.prefixAhead[depth * length];
  double* into = byRatio ? nullptr : &search.into[depth * n * length];
  if (depth == 0) {
    std::fill(base, base + length, 0.0);
    std::fill(prefixAhead, prefixAhead + length, 0.0);
    if (!byRatio) std::fill(into, into + n * length, 0.0);
    search.ending[0] = 0.0;
  } else {
    const double* column = &search.columns[(depth - 1) * length];
    search.ending[depth] =
        search.ending[depth - 1] + column[length - 1] * transitionOf(chain, depth - 1, n);
    if (byRatio) {
      double next = transitionOf(chain, depth - 1, depth);
      for (int i = 0; i < length; ++i) {
        prefixAhead[i] = chain.skipRatio * (prefixAhead[i - length] + column[i] * next);
      }
      movesInto(search, depth, base);
    } else {
      const double* before = into - n * length;
      for (int j = depth; j < n; ++j) {
        double move = transitionOf(chain, depth - 1, j);
        for (int i = 0; i < length; ++i) {
          into[j * length + i] = before[j * length + i] + column[i] * move;
        }
      }
      std::copy(into + depth * length, into + (depth + 1) * length, base);
    }
  }
  double* leaving = &search.leaving[depth * (length + 1)];
  const double* aheadEnds = &chain.aheadEnds[(depth + 1) * (length + 1)];
  for (int i = 0; i + 1 < length; ++i) {
    double past = 0.0;
    if (byRatio) {
      past = prefixAhead[i] * aheadEnds[length - 1 - i];
    } else {
      for (int j = depth + 1; j < n; ++j) {
        past += into[j * length + i] * chain.ends[j * (length + 1) + length - 1 - i];
      }
    }
    leaving[i] = past;
  }
  leaving[length - 1] = 0.0;
  leaving[length] = search.ending[depth];
}

// Fills the column of state `depth` for the letter `letter` from the
// moves into it (`base`).
void childColumn(const ColumnSearch& search, int depth, int letter, const double* base,
                 double* column) {
  const ScaledTyping& typing = *search.typing;
  double repeat = transitionOf(search.chain, depth, depth);
  const double* emission = &typing.emission[letter * typing.length];
  column[0] = emission[0] * search.chain.initial[depth];
  for (int i = 1; i < typing.length; ++i) {
    column[i] = emission[i] * (base[i - 1] + column[i - 1] * repeat);
  }
}

// The second bound on every word below `child`, as the plan of SecondBound
// says: the position bound until the later states it has passed over in
// the first tree reach endingsAfterStates per ending edge, then the ending
// bound.
double laterBound(ColumnSearch& search, int depth, const double* column, const LexiconNode& child,
                  const unsigned* letters) {
  if (!search.byRatio) return positionBoundByMoves(search, depth, column, letters);
  if (search.plan == SecondBound::kUnknown &&
      search.statesPassed >= search.endingsAfterStates * search.tree->edges.size()) {
    search.plan = SecondBound::kEndings;
  }
  if (search.plan == SecondBound::kEndings) return endingBound(search, depth, column, child);
  if (search.plan == SecondBound::kUnknown) search.statesPassed += search.chain.n - depth - 1;
  return positionBoundBySkipRatio(search, depth, column, letters);
}

// The bound on every word below `child`, whose state `depth` has `column`,
// in the scaled units and without its prior; -1 once the bound times the
// best prior below falls short of `bar`.
double branchBound(ColumnSearch& search, int depth, const double* column, const LexiconNode& child,
                   double bar) {
  const double* leaving = &search.leaving[depth * (search.typing->length + 1)];
  double bound = unionBound(search, depth, column, leaving, search.tree->laterLetters(child));
  if (bound * search.tree->maxPrior(child) < bar) return -1.0;
  if (depth + 1 == search.chain.n) return bound;
  const unsigned* letters = search.tree->positionLettersBelow(child);
  bound = std::min(bound, laterBound(search, depth, column, child, letters));
  return bound * search.tree->maxPrior(child) < bar ? -1.0 : bound;
}

void searchChildren(ColumnSearch& search, const LexiconNode& parent, int depth, TopWords& top) {
  int length = search.typing->length;
  enterPrefix(search, depth);
  const double* base = &search.base[depth * length];
  double* columns = &search.children[depth * 26 * length];
  std::pair<double, int>* order = &search.order[depth * 26];
  int entering = 0;
  double bar = scaledBar(top, search.typing->logScale);
  for (int c = 0; c < search.tree->childCount(parent); ++c) {
    const LexiconNode& child = search.tree->child(parent, c);
    double* column = &columns[c * length];
    childColumn(search, depth, child.letter() - 'a', base, column);
    double bound = branchBound(search, depth, column, child, bar);
    if (bound < 0.0) continue;
    double logBound = std::log(bound) + search.typing->logScale + search.tree->maxLogPrior(child);
    if (mayEnter(top, logBound)) order[entering++] = {logBound, c};
  }
  std::sort(order, order + entering,
            [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
              return a.first > b.first || (a.first == b.first && a.second < b.second);
            });
  for (int e = 0; e < entering; ++e) {
    const std::pair<double, int>& entry = order[e];
    if (!mayEnter(top, entry.first)) break;
    std::copy(&columns[entry.second * length], &columns[entry.second * length] + length,
              &search.columns[depth * length]);
    searchNode(search, search.tree->child(parent, entry.second), depth + 1, top);
  }
}

void searchNode(ColumnSearch& search, const LexiconNode& node, int depth, TopWords& top) {
  if (depth == search.chain.n) {
    scoreLeaf(search, node, top);
  } else {
    searchChildren(search, node, depth, top);
  }
}

}  // namespace

void startColumnSearch(double endingsAfterStates, ColumnSearch* search) {
  search->plan = SecondBound::kUnknown;
  search->endingsAfterStates = endingsAfterStates;
}

void searchTreeByColumns(const Lexicon& lexicon, const LexiconTree& tree, ChannelTables& tables,
                         const std::string& typed, const ScaledTyping& typing, TopWords& top,
                         ColumnSearch& search) {
  search.lexicon = &lexicon;
  search.tree = &tree;
  search.typing = &typing;
  search.tables = &tables;
  search.typed = &typed;
  boundChain(tables, tree.length, typing.length, &search.chain);
  int n = tree.length, length = typing.length;
  search.byRatio = search.chain.skipRatio >= 0.0 &&
                   tree.classes.size() * static_cast<double>(length) <= kMostEndingNumbers;
  search.columns.resize(n * length);
  if (!search.byRatio) search.into.resize(n * n * length);
  search.base.resize(n * length);
  search.ending.resize(n);
  search.leaving.resize(n * (length + 1));
  search.prefixAhead.resize(n * length);
  search.children.resize(n * 26 * length);
  search.later.resize(n * length);
  search.ahead.resize(length);
  search.statesPassed = 0.0;
  search.endingsBounded = false;
  search.order.resize(n * 26);
  searchNode(search, search.tree->root(), 0, top);
  if (search.byRatio && search.plan == SecondBound::kUnknown) search.plan = SecondBound::kPositions;
}

}  // namespace typosim
