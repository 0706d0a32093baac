// Typing words silently from a table store built whole.
#include "simulation/silent_typing.h"

#include <algorithm>
#include <cmath>

#include "models/alphabet.h"
#include "models/channel_tables.h"

namespace typosim {

namespace {

// The key that the generator hits when `letter` ('a' to 'z') is wanted.
inline char drawKey(const TypingTables& tables, char letter, RandomGenerator& generator) {
  int key = selectDrawIndex(tables.builtKeyboard(letter), nextRandom(generator));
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
  *chance += std::log(chanceOfDrawing(tables.builtKeyboard(word[state]), key - 'a'));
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
  const DrawTable& keys = tables.builtInsertion(letterKey(word[state]), letterKey(word[state + 1]));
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
             char* typed, int* states, double* logChance) {
  const DrawTable* length = tables.builtLength(n).data();
  const DrawTable& initial = length[0];
  int index = selectDrawIndex(initial, nextRandom(generator));
  double chance = 0;
  if (kWithPath) chance = std::log(chanceOfDrawing(initial, index));
  const DrawTable* transitions = length + 1;
  int swapStart = n;
  int stayIndex = stayIndexOf(tables, n);
  int count = 0;
  for (;;) {
    int typing = index;
    int current = index;
    if (index >= swapStart) {
      typing = index - swapStart;
      current = typing + 1;
      typeKey<kWithPath>(tables, word, current, generator, typed, states, &chance, count++);
      if (count == maxTypedLength) break;
    }
    char key = drawKey(tables, word[typing], generator);
    int next = selectDrawIndex(transitions[current], nextRandom(generator));
    if (kWithPath) {
      states[count] = typing;
      chance += std::log(chanceOfDrawing(tables.builtKeyboard(word[typing]), key - 'a'));
    }
    typed[count++] = key;
    if (count == maxTypedLength) break;
    if (kWithPath) chance += std::log(chanceOfDrawing(transitions[current], next));
    while (next == stayIndex && count < maxTypedLength) {
      typeInsertedKey<kWithPath>(tables, word, current, generator, typed, states, &chance, count++);
      if (count == maxTypedLength) break;
      next = selectDrawIndex(transitions[current], nextRandom(generator));
      if (kWithPath) chance += std::log(chanceOfDrawing(transitions[current], next));
    }
    if (count == maxTypedLength) break;
    if (next == n) break;
    index = next;
    swapStart = n + 1;
  }
  if (kWithPath) *logChance = chance;
  return count;
}

}  // namespace

TypingTables builtTypingTables(const TypistParameters& parameters) {
  TypingTables tables(parameters);
  tables.buildAll();
  return tables;
}

int typeWordSilently(const TypingTables& tables, const char* word, int n,
                     RandomGenerator& generator, char* typed) {
  return typeWord<false>(tables, word, n, generator, typed, nullptr, nullptr);
}

int typeWordSilentlyWithPath(const TypingTables& tables, const char* word, int n,
                             RandomGenerator& generator, char* typed, int* states,
                             double* logChance) {
  return typeWord<true>(tables, word, n, generator, typed, states, logChance);
}

double chanceOfDrawing(const DrawTable& table, int index) {
  // What a grid point selects never moves back as the point grows, so the
  // points selecting `index` form one range.
  const unsigned char* begin = table.selected;
  const unsigned char* end = table.selected + gridPoints;
  auto range = std::equal_range(begin, end, static_cast<unsigned char>(index));
  int first = static_cast<int>(range.first - begin);
  int last = static_cast<int>(range.second - begin);
  // Grid points below randomValueCount % gridPoints come from one value more.
  int heavy = randomValueCount % gridPoints;
  int values =
      (last - first) * (randomValueCount / gridPoints) + std::max(0, std::min(last, heavy) - first);
  return values / static_cast<double>(randomValueCount);
}

}  // namespace typosim
