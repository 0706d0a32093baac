// The corrector's best words so far, each scored exactly as scoring every
// word scores it, and the rounding margin every pruning decision allows.
#ifndef TYPOSIM_MODELS_TOP_WORDS_H_
#define TYPOSIM_MODELS_TOP_WORDS_H_

#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/lexicon.h"

namespace typosim {

// A word of the lexicon with its score, ln P(typed | word) plus the word's
// weighted log prior (Lexicon::logPrior).
struct Correction {
  int word;
  double logScore;
};

// Rounding allowed for in each pruning decision, per typed character, as a
// share of the larger of 1 and the score's magnitude (docs/corrector.md
// shows why it is far more than the roundings of a bound add up to).
constexpr double kRoundingPerCharacter = 1e-10;

// The best words so far for one typed word, worst first, and the margin a
// pruning decision allows for rounding.
struct TopWords {
  int k = 0;
  std::vector<Correction> kept;  // a heap: the worst on top
  double share = 0.0;            // kRoundingPerCharacter x (the typed length + 2)
  TrellisTables prepared;        // the word being scored
};

// Empties `top` for the best `k` words for `typed`, keeping the room of
// its vectors.
void startTopWords(int k, const std::string& typed, TopWords* top);

// Whether a is a better correction than b: a higher score, or the same
// score and earlier in the lexicon.
bool betterCorrection(const Correction& a, const Correction& b);

// The score of lexicon word `word` for `typed`: the one computation of it,
// shared by the search and the exhaustive scoring so that both list the
// same bits. REQUIRES: 0 <= word < lexicon.wordCount().
double scoreOf(const Lexicon& lexicon, ChannelTables& tables, const std::string& typed, int word,
               TrellisTables* prepared);

// Keeps `candidate` if it is among the best k so far; a score of minus
// infinity (a word that cannot be typed so) never, nor a word kept already
// (offered again with the same score).
void offer(TopWords& top, Correction candidate);

// Whether a branch whose scores are at most about exp(logBound) (up to the
// rounding of kRoundingPerCharacter) can still enter: the margin keeps
// rounding from pruning a word that ties the K-th.
bool mayEnter(const TopWords& top, double logBound);

// Offers a word whose score is about exp(logEstimate), up to rounding:
// scored exactly, by scoreOf, once the estimate may enter, so that the kept
// scores and the order of ties are that of scoring every word.
void offerScored(const Lexicon& lexicon, ChannelTables& tables, const std::string& typed, int word,
                 double logEstimate, TopWords& top);

// The least scaled bound times a prior that can still enter, for a typing
// scaled by exp(logScale): the bar of mayEnter in the scaled units, lowered
// by its margin once more against the rounding of the exponential; 0 (no
// bar) below 2^-1000, where a product compared with it could have lost its
// precision to underflow.
double scaledBar(const TopWords& top, double logScale);

// The kept words, best first.
std::vector<Correction> sortedWords(const TopWords& top);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_TOP_WORDS_H_
