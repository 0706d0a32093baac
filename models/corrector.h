// A spelling corrector over a lexicon: the K words w of highest
// ln P(typed | w) + W ln prior(w) (the lexicon's weighted log prior),
// found by a search over the lexicon's letter trees that prunes a branch
// only when an admissible upper bound on every word below it falls short
// of the K-th best score so far, so the result is what scoring every word
// would give. docs/corrector.md describes the search and proves its
// bounds.
#ifndef TYPOSIM_MODELS_CORRECTOR_H_
#define TYPOSIM_MODELS_CORRECTOR_H_

#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/column_search.h"
#include "models/letter_sets.h"
#include "models/lexicon.h"
#include "models/swap_search.h"
#include "models/top_words.h"
#include "models/typist_parameters.h"

namespace typosim {

// The corrector's tuning; no choice changes its results, only their cost.
struct CorrectorOptions {
  // Where the moves never swap, each branch is bounded twice, the cheap
  // bound first; the second is either a pass over the later states with
  // the letters at each position, at every branch, or one pass per tree
  // over the classes of the words' endings, after which each branch costs
  // little. The search starts with the first and turns to the second once
  // it has passed over this many later states per edge of the ending
  // classes of the first tree it searches (the length nearest the typed
  // one), and keeps its choice for the word's other trees: 0 takes the
  // ending classes from the start, infinity never. The default, a state's
  // pass costing about three edges', keeps a careful typist's easy words
  // off the classes' pass and takes it early for the rest.
  double endingsAfterStates = 0.25;
};

// Corrects typed words against one lexicon under one parameter record.
// Owns its tables and working space (a few tens of MB at most), kept from
// word to word; not for use from two threads at once: give each thread its
// own Corrector. The lexicon is only read, so many Correctors may share
// it; it must outlive them. Prints nothing.
class Corrector {
 public:
  Corrector(const Lexicon& lexicon, const TypistParameters& parameters,
            TableFlavour flavour = TableFlavour::kModel, CorrectorOptions options = {});

  // The `k` words (fewer when the lexicon holds fewer words that can be
  // typed as `typed`) of highest score in the tables' flavour, best first,
  // equal scores in the lexicon's order; each score is
  // logProbabilityOfTyping of the word prepared from the tables plus its
  // log prior. Words that cannot be typed so are never listed; a typed
  // character other than a-z (a NUL too) leaves the list empty. Exact: the
  // words, their order and their scores are correctExhaustively's bit for
  // bit, ties and near ties included, so a list is the start of any longer
  // one. Costs far less than scoring every word when the best words score
  // well above the rest, on any keyboard; when the moves may swap, a
  // branch's bound is a forward pass of its own, so it costs more and
  // prunes less.
  std::vector<Correction> correct(const std::string& typed, int k);

  // The same by scoring every word of the lexicon: the reference.
  std::vector<Correction> correctExhaustively(const std::string& typed, int k);

 private:
  // Whether the search bounds by letters (swap_search.h), not by columns.
  bool searchesBySwapBounds() const;

  // Offers the words within one edit of `typed`, scored exactly.
  void offerNearWords(const std::string& typed);

  // Whether the pruning of the last search can be trusted.
  bool boundsHeld() const;

  const Lexicon& lexicon_;
  CorrectorOptions options_;
  ChannelTables tables_;
  // The trees in the order to search them for each typed length.
  std::vector<const LexiconTree*> trees_;
  ScaledTyping typing_;
  std::vector<int> nearWords_;  // the words within one edit of the typing
  TopWords top_;
  ColumnSearch columnSearch_;
  SwapSearch swapSearch_;
};

}  // namespace typosim

#endif  // TYPOSIM_MODELS_CORRECTOR_H_
