// Typing words silently from a table store built whole for one parameter
// record: the same draws as typeOneWord, the store shared read-only by many
// threads, each thread owning its generator.
#ifndef TYPOSIM_SIMULATION_SILENT_TYPING_H_
#define TYPOSIM_SIMULATION_SILENT_TYPING_H_

#include "models/random_generator.h"
#include "models/sampler.h"
#include "models/typing_tables.h"
#include "simulation/capacities.h"

namespace typosim {

// The most characters one word's typing gives: typeOneWord's output buffer
// less its NUL.
constexpr int maxTypedLength = wordCapacity - 1;

// A store of every table that typing a word of 1 to maxWordLength letters
// draws from under `parameters` (models/typing_tables.h: about 0.2 MB with
// the tables ahead shared, 5 MB when they cannot be): the keyboard tables on
// its keyboard, the spelling tables split by its swaps (splitSwapMoves) when
// P_swap is above 0 and by the stay of inserted keys when P_insert is, the
// insertion tables of every two letters then, each from the finite builders
// (typeOneWord's tables wherever those are normal numbers). Prints nothing.
TypingTables builtTypingTables(const TypistParameters& parameters);

// Types the n lower-case letters of `word` (1 <= n <= maxWordLength)
// into `typed` (room for maxTypedLength characters, no NUL written) with the
// draws of typeOneWord: the first state, then per typed character one
// keyboard draw and one next-state draw, up to maxTypedLength characters.
// A move drawn as a swap into letter j types two characters: a keyboard
// draw for letter j + 1, then one for letter j and the next-state draw from
// j + 1. A move drawn as the stay of an inserted key (P_insert above 0,
// from a letter with a next letter) types one key drawn from the insertion
// table of the letter and the next, then draws the next move again. A plain
// move drawn into a letter that dropsDouble splits (models/channel_tables.h)
// is followed, when P_undouble is above 0, by one draw from the tables'
// undouble choice, which may carry it on to the next state.
// Returns the number of characters typed. Prints nothing; thread-safe for
// distinct generators. REQUIRES: `tables` built whole (builtTypingTables).
inline int typeWordSilently(const TypingTables& tables, const char* word, int n,
                            RandomGenerator& generator, char* typed);

// typeWordSilently when every move is plain (TypingTables::movesPlainly):
// the same draws, with nothing to check but the end of the word and of the
// room. Inline, so that the caller's loop over words holds it: the
// generator and the tables are held in locals, which the stores into
// `typed` cannot change, and a step's two draws are made at once.
inline int typeWordPlainly(const TypingTables& tables, const char* word, int n,
                           RandomGenerator& generator, char* typed) {
  RandomGenerator draws = generator;
  const DrawTable* keyboard = &tables.keyboard('a');
  int state = selectDrawIndex(tables.initial(n), nextRandom(draws));
  // The letter wanted and the table of the moves from it, both moved on by
  // each step drawn, so that a step waits on nothing but the one before.
  const char* letter = word + state;
  const char* last = word + n;
  const DrawTable* moves = &tables.ahead(n) - state;
  int count = 0;
  for (;;) {
    TwoRandomValues values = nextTwoRandom(draws);
    int key = selectDrawIndex(keyboard[*letter - 'a'], values.first);
    int step = selectDrawIndex(*moves, values.second);
    typed[count++] = static_cast<char>('a' + key);
    letter += step;
    moves -= step;
    if (count == maxTypedLength || letter == last) break;
  }
  generator = draws;
  return count;
}

// typeWordSilently for any record: swaps, inserted keys and dropped doubles
// too.
int typeWordWithAnyMoves(const TypingTables& tables, const char* word, int n,
                         RandomGenerator& generator, char* typed);

inline int typeWordSilently(const TypingTables& tables, const char* word, int n,
                            RandomGenerator& generator, char* typed) {
  if (tables.movesPlainly()) return typeWordPlainly(tables, word, n, generator, typed);
  return typeWordWithAnyMoves(tables, word, n, generator, typed);
}

// The path of one typing: states[i], the letter of the word that typed[i]
// was an attempt at (a swap into j shows as states j + 1, j, a key inserted
// from s as insertedKeyState(s)); the letters typed once for two (dropped
// doubles), in order; and the natural logarithm of the chance of drawing
// exactly that path of states, the move to the final state included (unless
// the typing was cut), and those keys.
struct TypingPath {
  int states[maxTypedLength];
  int dropped[maxTypedLength + 1];  // a move before each character and the last
  int droppedCount = 0;
  double logChance = 0.0;
};

// As typeWordSilently, and also records the path into *path.
int typeWordSilentlyWithPath(const TypingTables& tables, const char* word, int n,
                             RandomGenerator& generator, char* typed, TypingPath* path);

}  // namespace typosim

#endif  // TYPOSIM_SIMULATION_SILENT_TYPING_H_
