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
// prior. Words that cannot be typed so are never listed. Exact: the words,
// their order and their scores are correctExhaustively's bit for bit, ties
// and near ties included, so a list is the start of any longer one; the
// pruning alone allows a margin for rounding, a share of about 1e-10 of the
// score per typed character.
// Costs far less than scoring every word when the best words score well
// above the rest, on any keyboard; when the tables' moves may swap, a
// branch's bound is a forward pass of its own instead of the prefix's
// columns carried down, so it costs more and prunes less. Each thread keeps
// its working space (a few tens of MB at most) from call to call. Prints
// nothing.
//
// Each branch is bounded twice, the cheap bound first; the second is either
// a pass over the later states with the letters at each position, at every
// branch, or one pass per tree over the classes of the words' endings, after
// which each branch costs little. The search starts with the first and turns
// to the second once it has passed over `endingsAfterStates` later states
// per edge of the ending classes of the first tree it searches (the length
// nearest the typed one), and keeps its choice for the word's other trees:
// 0 takes the ending classes from the start, infinity never. The default, a state's pass costing about
// three edges', keeps a careful typist's easy words off the classes' pass
// and takes it early for the rest.
const double kEndingsAfterStates = 0.25;
std::vector<Correction> correctFromLexicon(const Lexicon& lexicon, ChannelTables& tables,
                                           const std::string& typed, int k,
                                           double endingsAfterStates = kEndingsAfterStates);

// The same by scoring every word of the lexicon: the reference.
std::vector<Correction> correctExhaustively(const Lexicon& lexicon, ChannelTables& tables,
                                            const std::string& typed, int k);

#endif  // TYPOSIM_MODELS_LEXICON_CORRECTION_H_
