// The lexicon file of typolab correct: one word a line, or with counts
// 'word<TAB>count', read and built into a lexicon in bounded memory, with
// a summary of the lines left out.
#ifndef TYPOSIM_TYPOLAB_LEXICON_FILE_H_
#define TYPOSIM_TYPOLAB_LEXICON_FILE_H_

#include <string>

#include "models/lexicon.h"

namespace typosim {

// Reads the lexicon file `path` (with `counts`, each line 'word<TAB>count'
// or a space before the count) into *lexicon. Each word is folded to lower
// case; a line that is not a word of 1 to 99 letters a-z, or is longer than
// kMaxInputLineLength, is left out, and how many were is said on standard
// error ("typolab: PATH: N lines left out (...)"). Returns kStatusSuccess;
// or kStatusUsage after reporting a wrong count, a file that could not be
// read or a lexicon without words; or kStatusFailure after reporting that
// memory ran out or the lexicon passed a tree's capacity.
int readLexiconFile(const std::string& path, bool counts, Lexicon* lexicon);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LEXICON_FILE_H_
