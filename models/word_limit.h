// The longest word, in letters: the longest word any command types, that a
// lexicon keeps and that a pair line holds; the kept spelling tables reach
// it; and the test of a word of letters.
#ifndef TYPOSIM_MODELS_WORD_LIMIT_H_
#define TYPOSIM_MODELS_WORD_LIMIT_H_

#include <algorithm>
#include <string_view>

#include "models/alphabet.h"

namespace typosim {

constexpr int maxWordLength = 99;

// Whether `word` is 1 to maxWordLength letters a-z: a word the models
// take as it stands.
inline bool isWordOfLetters(std::string_view word) {
  if (word.empty() || word.size() > static_cast<std::size_t>(maxWordLength)) return false;
  return std::all_of(word.begin(), word.end(), isLowerLetter);
}

}  // namespace typosim

#endif  // TYPOSIM_MODELS_WORD_LIMIT_H_
