// The lines of pairs that score and fit read: "wanted<TAB>typed".
#ifndef TYPOSIM_TYPOLAB_PAIR_LINES_H_
#define TYPOSIM_TYPOLAB_PAIR_LINES_H_

#include <string>

#include "models/word_limit.h"

namespace typosim {

// `text` with the ASCII capitals made lower case.
std::string foldedToLowerCase(std::string text);

// Splits the line `text` at its one tab into *wanted and *typed, both folded
// to lower case. Returns an empty string, or what is wrong: no tab or more
// than one, an empty field, a field of more than maxWordLength characters,
// or (with `lettersOnly`) a field with a character other than a letter.
std::string parsePairLine(const std::string& text, bool lettersOnly, std::string* wanted,
                          std::string* typed);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_PAIR_LINES_H_
