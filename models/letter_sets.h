// A typed word's keyboard chances scaled per character, and the best chance
// that any letter of a set types each character, for the corrector's bounds.
#ifndef TYPOSIM_MODELS_LETTER_SETS_H_
#define TYPOSIM_MODELS_LETTER_SETS_H_

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "models/channel_tables.h"

namespace typosim {

// The typed word's emissions scaled so that the likeliest letter of each
// typed character has 1: the scaled score of any word is its probability
// over exp(logScale).
struct ScaledTyping {
  int length = 0;
  std::vector<double> emission;  // emission[letter * length + i]
  // best[(part * 512 + bits) * length + i]: the largest scaled chance that
  // typed character i comes from one of the letters 9 * part + b, b a bit
  // of `bits` (0 for none). A letter set's best at each character is the
  // largest of three such rows.
  std::vector<double> best;
  double logScale = 0.0;
};

// Fills `scaled` for `typed` from the keyboard tables of `tables`. Returns
// false when some typed character no letter can type (one that is not a-z,
// or whose chances are all 0); `scaled` is then unfit for use. Reuses the
// room of `scaled`'s vectors.
bool scaleTyping(ChannelTables& tables, const std::string& typed, ScaledTyping* scaled);

// The three rows of ScaledTyping::best for a letter set.
struct BestRows {
  const double* row[3];
};

// The rows of `letters` (bit c for 'a' + c). REQUIRES: letters < 2^26;
// `typing` filled by scaleTyping.
inline BestRows bestRowsOf(const ScaledTyping& typing, unsigned letters) {
  const double* best = typing.best.data();
  std::size_t length = static_cast<std::size_t>(typing.length);
  return {{best + (letters & 511) * length, best + (512 + ((letters >> 9) & 511)) * length,
           best + (1024 + (letters >> 18)) * length}};
}

// The largest scaled chance that a letter of the set of `rows` types
// character i; 0 for the empty set. REQUIRES: 0 <= i < the typed length.
inline double bestAt(const BestRows& rows, int i) {
  return std::max(std::max(rows.row[0][i], rows.row[1][i]), rows.row[2][i]);
}

// The product over the typed characters of the best scaled chance that a
// letter of `letters` types each; 0 for the empty set.
double bestLettersChance(const ScaledTyping& typing, unsigned letters);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_LETTER_SETS_H_
