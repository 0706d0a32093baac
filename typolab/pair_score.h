// The score of a typing against a wanted word: its log-probability in the
// model's tables and in the tables the sampler realises, and its most likely
// alignment, as typolab score writes them and the Python module gives them.
#ifndef TYPOSIM_TYPOLAB_PAIR_SCORE_H_
#define TYPOSIM_TYPOLAB_PAIR_SCORE_H_

#include <string>
#include <vector>

#include "models/channel_tables.h"
#include "models/typing_probability.h"
#include "models/typist_parameters.h"

namespace typosim {

// The two kinds of tables a pair is scored in.
struct ScoreTables {
  ChannelTables model;
  ChannelTables realised;
};

void startScoreTables(const TypistParameters& parameters, ScoreTables* tables);

struct PairScore {
  double modelLog = 0;     // ln P(typed | wanted) in the model's tables
  double realisedLog = 0;  // the same in the realised tables
  StatePath path;          // the most likely alignment in the model's tables
};

// Scores `typed` against `wanted` (as parsePairLine gives them) into *score;
// an empty string, or what is wrong.
std::string scorePair(ScoreTables& tables, const std::string& wanted, const std::string& typed,
                      PairScore* score);

// The alignment as typolab score writes it: the position of the wanted
// letter each typed character was an attempt at, separated by commas, a
// key inserted from a letter as that letter's position and '+', and each
// dropped double (StatePath::dropped) as "=" and the position of the letter
// typed once for two, where the move that dropped it stands ('coffee' typed
// 'cofe': 0,1,2,=3,4,=5); "-" when no path types it.
std::string alignmentText(const StatePath& path);

// One step of an alignment: a typed character, the wanted letter (by its
// position) it was an attempt at, and the kind of step, "hit" (that letter
// typed), "miss" (another key), "swap" (one of two letters typed the other
// way round, the alignment stepping back between them), or "insert" (a key
// typed between letters, the typist staying on the letter it gives); or a
// dropped double, kind "undouble", the second letter of a doubled pair that
// no key was typed for (`typed` empty).
struct AlignmentStep {
  std::string typed;
  int position;
  std::string kind;
};

// The steps of `path` for `typed` against `wanted`; none when no path
// types it.
std::vector<AlignmentStep> alignmentSteps(const std::string& wanted, const std::string& typed,
                                          const StatePath& path);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_PAIR_SCORE_H_
