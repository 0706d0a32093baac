// The words of a lexicon within one edit of a typed word: one letter left
// out, one added, one replaced, or two neighbours swapped. The corrector
// scores them first, so that its search starts with a bar near the K-th
// best score.
#ifndef TYPOSIM_MODELS_NEAR_WORDS_H_
#define TYPOSIM_MODELS_NEAR_WORDS_H_

#include <string>
#include <vector>

#include "models/lexicon.h"

namespace typosim {

// Fills `words` with the lexicon's words (their indices, ascending, each
// once) that `typed` becomes by at most one of: deleting a character,
// inserting a letter, replacing a character by a letter, or swapping two
// neighbouring characters. Walks only the trees of the lengths within one
// of typed's, along the branches that can still match.
void findWordsWithinOneEdit(const Lexicon& lexicon, const std::string& typed,
                            std::vector<int>* words);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_NEAR_WORDS_H_
