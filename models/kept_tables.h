// The tables of both models made ready for drawing and kept from one draw to
// the next, for one parameter record at a time.
#ifndef TYPOSIM_MODELS_KEPT_TABLES_H_
#define TYPOSIM_MODELS_KEPT_TABLES_H_

#include <vector>

#include "models/parameters.h"
#include "models/sampler.h"
#include "models/word_limit.h"

namespace typosim {

// The spelling tables of words up to maxWordLength (99) letters are kept.
// Every kept word length n holds n + 1 tables (the initial one and the
// transition from each letter), so the spelling tables of all lengths up to
// the cap take at most 5,049 tables (about 5 MB), and the keyboard tables
// 256 more (about 0.26 MB). Words beyond the cap are drawn from tables built
// for each draw and not kept.
static_assert(maxWordLength + 1 <= maxDrawTableSize, "a kept table must fit a draw table");

// One kept table: ready while its generation is that of its KeptTables.
struct KeptTable {
  unsigned long long generation = 0;
  DrawTable prepared;
};

// The kept tables of one parameter record; a caller holds a set for each
// record it draws under. The fields are this module's own: use the functions
// below.
struct KeptTables {
  ModelParameters parameters = defaultModelParameters;  // the record the tables follow
  unsigned long long generation = 1;                    // changes with the record
  std::vector<KeptTable> keyboard;  // by state code (as unsigned char), 256 slots
  std::vector<KeptTable> spelling;  // by word length, then table; see spellingSlot
};

// Makes `kept` follow `parameters`: when they differ, bit for bit, from the
// record its tables were built for, every kept table is dropped, so that the
// next table asked for is built from `parameters`. Cheap when they are the
// same: call it before every draw.
void refreshKeptTables(KeptTables& kept, const ModelParameters& parameters);

// The tables below are built from the record of the last refresh on first
// use and then kept; a reference stays valid until the next call on `kept`.
// Building a table prints nothing; the first table of a word length longer
// than every earlier one allocates, nothing else does.

// The keyboard table of the already lower-cased `state`.
const DrawTable& keptKeyboardTable(KeptTables& kept, char state);

// The initial table of an n-letter word (1 <= n <= maxWordLength).
const DrawTable& keptInitialTable(KeptTables& kept, int n);

// The transition table from `currentState` (0 <= currentState < size - 1)
// over the `size` states of a word of size - 1 letters
// (size - 1 <= maxWordLength).
const DrawTable& keptTransitionTable(KeptTables& kept, int size, int currentState);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_KEPT_TABLES_H_
