// A spelling corrector over a lexicon: the K words w of highest
// P(typed | w) x prior(w), found by a search over a letter tree of the
// lexicon that prunes a branch only when an admissible upper bound on every
// word below it falls short of the K-th best score so far, so the result is
// what scoring every word would give.
#ifndef TYPOSIM_MODELS_LEXICON_CORRECTION_H_
#define TYPOSIM_MODELS_LEXICON_CORRECTION_H_

#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/lexicon.h"

// A word of the lexicon with its score, ln(P(typed | word) x prior(word)).
struct Correction {
  int word;
  double logScore;
};

// The `k` words (fewer when the lexicon holds fewer words that can be typed
// as `typed`) of highest score in `tables` (whose flavour they take), best
// first, equal scores in the lexicon's order; each score is
// logProbabilityOfTyping of the word prepared from `tables` plus its log
// prior. Words that cannot be typed so are never listed. Exact: equal, up to
// the order of scores within a relative 1e-12, to correctExhaustively.
// Costs far less than scoring every word when the best words score well
// above the rest, on any keyboard; when the tables' moves may swap, a
// branch's bound is a forward pass of its own instead of the prefix's
// columns carried down, so it costs more and prunes less. Each thread keeps
// its working space (a few tens of MB at most) from call to call. Prints
// nothing.
std::vector<Correction> correctFromLexicon(const Lexicon& lexicon, ChannelTables& tables,
                                           const std::string& typed, int k);

// The same by scoring every word of the lexicon: the reference.
std::vector<Correction> correctExhaustively(const Lexicon& lexicon, ChannelTables& tables,
                                            const std::string& typed, int k);

#endif  // TYPOSIM_MODELS_LEXICON_CORRECTION_H_
