// Inserted keys: the key a typist types between two letters of a word
// without moving on (a mixture of the next letter typed early, a key near
// the current or the next letter, and a learned table), and the stay that
// the insertion adds to the spelling tables.
#ifndef TYPOSIM_MODELS_INSERTION_MODEL_H_
#define TYPOSIM_MODELS_INSERTION_MODEL_H_

#include "models/typist_parameters.h"

namespace typosim {

// The first two parts of the mixture for letter state s of a word, `letter`
// being word[s] and `next` word[s + 1], each as its key 0 to 25 or -1 for a
// code that is not a letter:
// - nextPart: the next letter for certain; uniform over the 26 keys when
//   `next` is not a letter;
// - nearPart: the average, over those of `letter` and `next` that are
//   letters, of the keyboard's misses of that letter (its keyboard table on
//   the record's keyboard with its own key left out, normalised; uniform
//   over the 25 others where the misses sum to 0); uniform over the 26 keys
//   when neither is a letter.
// Each sums to 1 (to rounding). Prints nothing.
void buildInsertionParts(const TypistParameters& typist, int letter, int next, double nextPart[26],
                         double nearPart[26]);

// The insertion table's one builder: entry p is the chance that a key
// inserted from state s (`letter`, `next` as above) is 'a' + p,
// insert.next x nextPart + insert.near x nearPart + insert.table x keys.
void buildInsertionPrTable(const TypistParameters& typist, int letter, int next, double table[26]);

// Splits a spelling table from `state` of an n-letter word (the initial
// table when state is -1), as the builders and splitSwapMovesIfAny left it
// with `size` entries, by the insertion: from a state 0 <= state < n - 1,
// when P_insert is not 0, every entry keeps 1 - P_insert of its weight and
// entry `size` (room for it is the caller's) gets P_insert, the stay that
// types an inserted key. Returns the table's size: size + 1 when split, size
// otherwise, every entry then as it was, bit for bit.
int splitInsertStayIfAny(double P_insert, int n, int state, double* table, int size);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_INSERTION_MODEL_H_
