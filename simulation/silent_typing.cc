// Typing words silently from a table store built whole.
#include "simulation/silent_typing.h"

#include <cmath>
#include <string_view>

#include "models/alphabet.h"
#include "models/channel_tables.h"

namespace typosim {

namespace {

// The key that the generator hits when `letter` ('a' to 'z') is wanted.
inline char drawKey(const TypingTables& tables, char letter, RandomGenerator& generator) {
  int key = selectDrawIndex(tables.keyboard(letter), nextRandom(generator));
  return static_cast<char>('a' + key);
}

// Records the key typed at `count` as an attempt at letter `state`.
template <bool kWithPath>
void typeKey(const TypingTables& tables, const char* word, int state, RandomGenerator& generator,
             char* typed, int* states, double* chance, int count) {
  char key = drawKey(tables, word[state], generator);
  typed[count] = key;
  if (!kWithPath) return;
  states[count] = state;
  *chance += std::log(chanceOfDrawing(tables.keyboard(word[state]), key - 'a'));
}

// The state the plain move from `from` (-1: the start) drawn into `to`
// lands on: `to`, or with the undouble choice's draw the next state when it
// drops a double there. Draws only when P_undouble is above 0 and `to` is a
// letter the move may drop.
template <bool kWithPath>
int landing(const TypingTables& tables, const char* word, int n, int from, int to,
            RandomGenerator& generator, TypingPath* path) {
  if (tables.record().P_undouble == 0.0 || to == from || to >= n ||
      !dropsDouble(std::string_view(word, n), from, to)) {
    return to;
  }
  const DrawTable& choice = tables.undouble();
  int drop = selectDrawIndex(choice, nextRandom(generator));
  if (kWithPath) {
    path->logChance += std::log(chanceOfDrawing(choice, drop));
    if (drop == 1) path->dropped[path->droppedCount++] = to;
  }
  return to + drop;
}

// The index of a transition table of n-letter words that stays to type an
// inserted key (splitInsertStayIfAny), or -1 when no state inserts.
int stayIndexOf(const TypingTables& tables, int n) {
  if (tables.record().insert.P_insert == 0.0) return -1;
  return tables.record().P_swap != 0.0 ? 2 * n : n + 1;
}

// Records the key inserted at `count` from letter state `state` (< n - 1).
template <bool kWithPath>
void typeInsertedKey(const TypingTables& tables, const char* word, int state,
                     RandomGenerator& generator, char* typed, int* states, double* chance,
                     int count) {
  const DrawTable& keys = tables.insertion(letterKey(word[state]), letterKey(word[state + 1]));
  int key = selectDrawIndex(keys, nextRandom(generator));
  typed[count] = static_cast<char>('a' + key);
  if (!kWithPath) return;
  states[count] = insertedKeyState(state);
  *chance += std::log(chanceOfDrawing(keys, key));
}

// The shared walk of both typing functions; with `kWithPath` it also records
// the states and the path's chance. A drawn index at or past `swapStart` (n
// in the initial table, n + 1 in a transition table) is a swap into letter
// index - swapStart: its next letter is typed first, then it, and the walk
// goes on from the next letter. A drawn stay (stayIndexOf) types an
// inserted key and draws the next move again from the same state.
template <bool kWithPath>
int typeWord(const TypingTables& tables, const char* word, int n, RandomGenerator& generator,
             char* typed, TypingPath* path) {
  const DrawTable& initial = tables.initial(n);
  int index = selectDrawIndex(initial, nextRandom(generator));
  if (kWithPath) path->logChance = std::log(chanceOfDrawing(initial, index));
  if (index < n) index = landing<kWithPath>(tables, word, n, -1, index, generator, path);
  int swapStart = n;
  int stayIndex = stayIndexOf(tables, n);
  int count = 0;
  double* chance = kWithPath ? &path->logChance : nullptr;
  int* states = kWithPath ? path->states : nullptr;
  for (;;) {
    int typing = index;
    int current = index;
    if (index >= swapStart) {
      typing = index - swapStart;
      current = typing + 1;
      typeKey<kWithPath>(tables, word, current, generator, typed, states, chance, count++);
      if (count == maxTypedLength) break;
    }
    char key = drawKey(tables, word[typing], generator);
    int next = tables.selectMove(n, current, nextRandom(generator));
    if (kWithPath) {
      states[count] = typing;
      *chance += std::log(chanceOfDrawing(tables.keyboard(word[typing]), key - 'a'));
    }
    typed[count++] = key;
    if (count == maxTypedLength) break;
    if (kWithPath) *chance += std::log(tables.chanceOfMove(n, current, next));
    while (next == stayIndex && count < maxTypedLength) {
      typeInsertedKey<kWithPath>(tables, word, current, generator, typed, states, chance, count++);
      if (count == maxTypedLength) break;
      next = tables.selectMove(n, current, nextRandom(generator));
      if (kWithPath) *chance += std::log(tables.chanceOfMove(n, current, next));
    }
    if (count == maxTypedLength) break;
    if (next < n) next = landing<kWithPath>(tables, word, n, current, next, generator, path);
    if (next == n) break;
    index = next;
    swapStart = n + 1;
  }
  return count;
}

}  // namespace

TypingTables builtTypingTables(const TypistParameters& parameters) {
  return TypingTables(parameters);
}

int typeWordWithAnyMoves(const TypingTables& tables, const char* word, int n,
                         RandomGenerator& generator, char* typed) {
  return typeWord<false>(tables, word, n, generator, typed, nullptr);
}

int typeWordSilentlyWithPath(const TypingTables& tables, const char* word, int n,
                             RandomGenerator& generator, char* typed, TypingPath* path) {
  path->droppedCount = 0;
  return typeWord<true>(tables, word, n, generator, typed, path);
}

}  // namespace typosim
