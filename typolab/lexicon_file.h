// The lexicon file of typolab correct: one word a line, or with counts
// 'word<TAB>count', read and built into a lexicon in bounded memory, with
// a summary of the lines left out.
#ifndef TYPOSIM_TYPOLAB_LEXICON_FILE_H_
#define TYPOSIM_TYPOLAB_LEXICON_FILE_H_

#include <functional>
#include <string>

#include "models/lexicon.h"
#include "typolab/line_input.h"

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

// Calls its first argument for each line of a lexicon and its second after
// each read, as forEachInputLine does; false when a file could not be read.
using LexiconLines = std::function<bool(const std::function<void(const InputLine&)>&,
                                        const std::function<bool()>&)>;

// readLexiconFile for the lines that `forEachLine` gives, named `name` in
// messages: the fault in *fault and the summary of lines left out in *note
// rather than on standard error.
int readLexicon(const std::string& name, const LexiconLines& forEachLine, bool counts,
                Lexicon* lexicon, std::string* fault, std::string* note);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LEXICON_FILE_H_
