// The corrector's search through one letter tree when the moves never
// swap: each prefix's states carry their exact forward columns, and a
// branch is bounded from them twice over, each time admissibly, the cheap
// bound first (the bounds are in column_bounds.h).
#ifndef TYPOSIM_MODELS_COLUMN_SEARCH_H_
#define TYPOSIM_MODELS_COLUMN_SEARCH_H_

#include <string>
#include <utility>
#include <vector>

#include "models/chain_lengths.h"
#include "models/channel_tables.h"
#include "models/letter_sets.h"
#include "models/lexicon.h"
#include "models/top_words.h"

namespace typosim {

// Which second bound the search of one typed word takes where the chain has
// a skip ratio: the ending bound costs one pass over a tree's ending
// classes, paid before its first branch; the position bound costs a pass
// over the later states at every branch. Which is cheaper depends on how
// many branches the search must bound: many for a careless typist or a word
// far from any in the lexicon, few for a careful one.
enum class SecondBound { kUnknown, kEndings, kPositions };

// The state and working space of the search for one typed word through its
// trees, reused from tree to tree and word to word (assign and resize keep
// the vectors' room). The columns are forward probabilities in the scaled
// units of the ScaledTyping.
struct ColumnSearch {
  const Lexicon* lexicon = nullptr;
  const LexiconTree* tree = nullptr;
  const ScaledTyping* typing = nullptr;
  ChannelTables* tables = nullptr;
  const std::string* typed = nullptr;
  ChainBounds chain;
  std::vector<double> columns;  // columns[s * length + i]: state s at character i
  // Whether the second bound goes through the skip ratio (the ending bound
  // or the position bound by the skip ratio): the chain has one and the
  // ending bounds fit in kMostEndingNumbers; otherwise it is the position
  // bound by the moves.
  bool byRatio = false;
  // For the whole typed word: the ending bound, the position bound by the
  // skip ratio, or not yet known.
  SecondBound plan = SecondBound::kUnknown;
  // The later states the position bound has passed over in this tree while
  // the plan is not yet known, and how many per ending edge turn it.
  double statesPassed = 0.0;
  double endingsAfterStates = 0.0;
  // into[(depth * n + j) * length + i] for j >= depth, unless byRatio:
  // the moves of the prefix's states (0 to depth - 1) into state j after
  // character i.
  std::vector<double> into;
  // ending[depth]: the prefix's moves to the final state after the last
  // character.
  std::vector<double> ending;
  // leaving[depth * (length + 1) + i]: the prefix's moves past state depth
  // after character i, with the chain then typing the rest; entry length is
  // ending[depth].
  std::vector<double> leaving;
  std::vector<double> base;  // per depth: the moves into state depth after character i
  // prefixAhead[depth * length + i], when byRatio, with the skip ratio r: the
  // sum over the prefix's states s of column s at i times
  // transition(s, s + 1) r^(depth - s), which bounds their moves into each
  // later state j after character i, over r^(j - depth - 1).
  std::vector<double> prefixAhead;
  std::vector<double> children;  // per depth: 26 candidate columns
  std::vector<double> later;     // the position bound's pass, later[j * length + i]
  std::vector<double> ahead;     // the position bound's running sum by the skip ratio
  // endingAhead, once endingsBounded: boundEndingClasses's bounds.
  std::vector<double> endingAhead;
  bool endingsBounded = false;
  std::vector<std::pair<double, int>> order;  // per depth: children by bound
};

// The most numbers (32 MB) a tree's ending bounds may take for one typed
// word; past it, as for very long typings, branches are bounded by the
// letters at each position alone.
constexpr double kMostEndingNumbers = 1 << 22;

// Readies `search` for a new typed word: it takes the ending classes once
// the position bound of its first tree has passed over `endingsAfterStates`
// later states per ending edge (0: from the start; infinity: never), and
// keeps that choice for the word's other trees.
void startColumnSearch(double endingsAfterStates, ColumnSearch* search);

// Searches `tree` for `typed`, scaled as `typing`, offering its words to
// `top`. REQUIRES: tables.record().P_swap == 0; `typing` filled by scaleTyping for
// `typed` from `tables`; startColumnSearch called for this typed word.
void searchTreeByColumns(const Lexicon& lexicon, const LexiconTree& tree, ChannelTables& tables,
                         const std::string& typed, const ScaledTyping& typing, TopWords& top,
                         ColumnSearch& search);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_COLUMN_SEARCH_H_
