// Typing words silently from tables prepared once for one parameter record:
// the same draws as typeOneWord, shareable read-only by many threads, each
// thread owning its generator.
#ifndef TYPOSIM_SIMULATION_PREPARED_TYPING_H_
#define TYPOSIM_SIMULATION_PREPARED_TYPING_H_

#include <vector>

#include "models/parameters.h"
#include "models/random_generator.h"
#include "models/sampler.h"
#include "models/typist_parameters.h"
#include "simulation/capacities.h"

namespace typosim {

// The most characters one word's typing gives: typeOneWord's output buffer
// less its NUL.
constexpr int maxTypedLength = wordCapacity - 1;

// Every table that typing a word of 1 to maxWordLength letters
// draws from, prepared for one parameter record (about 5 MB).
struct PreparedTyping {
  DrawTable keyboard[26];                       // by wanted letter
  DrawTable initial[maxWordLength];             // [n - 1]: n letters
  std::vector<DrawTable> transition;            // see transitionTable
  int transitionStart[maxWordLength + 1] = {};  // [n]: first of n letters
};

// Prepares every table for `parameters`: the keyboard tables on its
// keyboard, and the spelling tables split by its swaps (splitSwapMoves) when
// P_swap is above 0, each from the finite builders (typeOneWord's tables
// wherever those are normal numbers). Prints nothing.
void prepareTyping(const TypistParameters& parameters, PreparedTyping* tables);

// The transition table from `state` (0 <= state < n) of an n-letter word.
inline const DrawTable& transitionTable(const PreparedTyping& tables, int n, int state) {
  return tables.transition[tables.transitionStart[n] + state];
}

// Types the n lower-case letters of `word` (1 <= n <= maxWordLength)
// into `typed` (room for maxTypedLength characters, no NUL written) with the
// draws of typeOneWord: the first state, then per typed character one
// keyboard draw and one next-state draw, up to maxTypedLength characters.
// A move drawn as a swap into letter j types two characters: a keyboard
// draw for letter j + 1, then one for letter j and the next-state draw from
// j + 1.
// Returns the number of characters typed. Prints nothing; thread-safe for
// distinct generators.
int typePreparedWord(const PreparedTyping& tables, const char* word, int n,
                     RandomGenerator& generator, char* typed);

// As typePreparedWord, and also records states[i], the letter of the word
// that typed[i] was an attempt at (room for maxTypedLength), and returns in
// *logChance the natural logarithm of the chance of drawing exactly that
// path of states, the move to the final state included (unless the typing
// was cut), and those keys. A swap into j shows as states j + 1, j.
int typePreparedWordWithPath(const PreparedTyping& tables, const char* word, int n,
                             RandomGenerator& generator, char* typed, int* states,
                             double* logChance);

// The chance that one draw from `table` selects `index`, over every value of
// the generator: what realisedPrTable gives for that entry.
double chanceOfDrawing(const DrawTable& table, int index);

}  // namespace typosim

#endif  // TYPOSIM_SIMULATION_PREPARED_TYPING_H_
