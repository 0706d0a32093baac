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

// One letter tree per word length: the spelling tables depend on the
// length, so words of one length share every table along a common prefix.
struct LexiconNode {
  int firstChild;     // index of the first child; children are contiguous
  int childCount;
  int word;           // the word ending here (at the tree's depth), or -1
  char letter;        // the letter that leads here
  double maxLogPrior;  // the highest log prior of a word below
  double maxPrior;     // its exponential
  // Bit c set when the letter 'a' + c stands after this node's prefix in
  // some word below: the letters its later states can type from.
  unsigned laterLetters;
  // positionLetters[lettersAt + p - depth], for each position p from the
  // node's depth to the word's end: the letters standing at p in the words
  // below, in the same bits.
  int lettersAt;
};

struct LexiconTree {
  int length = 0;
  std::vector<LexiconNode> nodes;  // nodes[0] is the root
  std::vector<unsigned> positionLetters;
};

struct Lexicon {
  std::vector<std::string> words;  // distinct, letters a-z, sorted
  std::vector<double> logPrior;    // natural log of each word's prior
  std::vector<LexiconTree> trees;  // by ascending length
};

// Builds the lexicon from words and their counts (all 1 for a uniform
// prior): words already folded to lower case; any word that is not 1 to 99
// letters a-z is left out, duplicates are merged by adding their counts, and
// the prior of a word is its count over the total.
void buildLexicon(const std::vector<std::pair<std::string, double>>& counted, Lexicon* lexicon);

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
// columns carried down, so it costs more and prunes less. Prints nothing.
std::vector<Correction> correctFromLexicon(const Lexicon& lexicon, ChannelTables& tables,
                                           const std::string& typed, int k);

// The same by scoring every word of the lexicon: the reference.
std::vector<Correction> correctExhaustively(const Lexicon& lexicon, ChannelTables& tables,
                                            const std::string& typed, int k);

#endif  // TYPOSIM_MODELS_LEXICON_CORRECTION_H_
