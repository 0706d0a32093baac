// The draws of typosim's typist: the key typed for a wanted character and
// the states of a word, each from the tables kept for the caller's record
// and one value of the caller's generator, warnings going to the caller's
// sink.
#ifndef TYPOSIM_MODELS_TYPIST_DRAWS_H_
#define TYPOSIM_MODELS_TYPIST_DRAWS_H_

#include <vector>

#include "models/parameters.h"
#include "models/random_generator.h"
#include "models/table_store.h"
#include "models/warning_sink.h"

namespace typosim {

// Everything the draws read and change. The caller owns it and may change
// `parameters` between draws: the next draw follows the new record.
struct DrawState {
  ModelParameters parameters = defaultModelParameters;
  RandomGenerator generator = {1u};
  // REQUIRES: not null when a draw is made.
  WarningSink* warnings = nullptr;
  // The tables of words up to maxWordLength letters and of the keyboard,
  // kept for `parameters`.
  KeptTables kept;
  // Room for a table of a word longer than maxWordLength and its running
  // sums; it only grows.
  std::vector<double> unkeptSpace;
};

// Draws the character actually typed when `state` is wanted, from the kept
// keyboard table of its lowered code (lowerCaseLetter): always a lower-case
// letter. Warns when the lowered state is not a letter and when the table's
// sum is out of bounds.
char typeOneChar(DrawState& draws, char state);

// Draw the first state of an n-letter word (n >= 1), and the next state
// from the letter state `currentState` (0 <= currentState < size - 1) of a
// word of size - 1 letters, exactly as sampleFromPrTable draws from the
// spelling tables: the same report of an unsound sum, one generator value,
// the same index. The tables of words up to maxWordLength letters are
// kept; longer words draw from tables built for the draw. No draw allocates
// memory, but the first of a longer word than any before.
int drawInitialState(DrawState& draws, int n);
int drawNextState(DrawState& draws, int size, int currentState);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_TYPIST_DRAWS_H_
