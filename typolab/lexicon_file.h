// The lexicon file of typolab correct: one word a line, or with counts
// 'word<TAB>count', read and built into a lexicon in bounded memory, with
// a summary of the lines left out, or a lexicon index mapped and read in
// place; and the prior file of word counts kept apart from it, read the
// same way as a word list.
#ifndef TYPOSIM_TYPOLAB_LEXICON_FILE_H_
#define TYPOSIM_TYPOLAB_LEXICON_FILE_H_

#include <functional>
#include <string>

#include "models/lexicon.h"
#include "typolab/line_input.h"

namespace typosim {

// How a lexicon file is read and its priors weighed.
struct LexiconReading {
  bool counts = false;                // each line 'word<TAB>count' (--counts)
  const WordCounts* prior = nullptr;  // the counts of a prior file (--prior)
  double priorWeight = 1.0;           // W of LexiconPrior (--prior-weight)
};

// Reads the lexicon file `path` (with reading.counts, each line
// 'word<TAB>count' or a space before the count) into *lexicon, its priors
// from its counts or reading.prior, weighed. Each word is folded to lower
// case; a line that is not a word of 1 to 99 letters a-z, or is longer than
// kMaxInputLineLength, is left out, and how many were is said on standard
// error ("typolab: PATH: N lines left out (...)"). Returns kStatusSuccess;
// or kStatusUsage after reporting a wrong count, a file that could not be
// read or a lexicon without words; or kStatusFailure after reporting that
// memory ran out or the lexicon passed a tree's capacity.
int readLexiconFile(const std::string& path, const LexiconReading& reading, Lexicon* lexicon);

// Reads the prior file `path`, lines 'word<TAB>count' (or a space before
// the count), into *counts, as readLexiconFile reads a lexicon with
// counts: the same lines left out and said, the same faults and statuses
// ("typolab: PATH: no words to count" for none).
int readPriorFile(const std::string& path, WordCounts* counts);

// Whether `path` names a regular file whose first bytes are those of a
// lexicon index (typolab index); anything else is read as a word list.
bool isLexiconIndexFile(const std::string& path);

// Maps the lexicon index `path` (see lexicon_index.h) into *lexicon, which
// then reads its arrays in place and keeps the mapping. Returns
// kStatusSuccess; or kStatusUsage after reporting "typolab: PATH: ..." for
// a file that could not be read or an index that is truncated, damaged, of
// another version or byte order; or kStatusFailure after reporting that
// memory ran out ("typolab: PATH: not enough memory to read the lexicon
// index").
int mapLexiconIndexFile(const std::string& path, Lexicon* lexicon);

// Calls its first argument for each line of a lexicon and its second after
// each read, as forEachInputLine does; false when a file could not be read.
using LexiconLines =
    std::function<bool(const std::function<void(const InputLine&)>&, const std::function<bool()>&)>;

// readLexiconFile for the lines that `forEachLine` gives, named `name` in
// messages: the fault in *fault and the summary of lines left out in *note
// rather than on standard error.
int readLexicon(const std::string& name, const LexiconLines& forEachLine,
                const LexiconReading& reading, Lexicon* lexicon, std::string* fault,
                std::string* note);

// readPriorFile for the lines that `forEachLine` gives, as readLexicon.
int readPrior(const std::string& name, const LexiconLines& forEachLine, WordCounts* counts,
              std::string* fault, std::string* note);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LEXICON_FILE_H_
