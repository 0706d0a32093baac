// Typing words silently from tables prepared once for one parameter record.
#include "simulation/prepared_typing.h"

#include <algorithm>
#include <cmath>

#include "models/keyboard_layout.h"
#include "models/keyboard_model.h"
#include "models/spelling_model.h"

namespace typosim {

namespace {

void prepareKeyboardTables(const TypistParameters& parameters, PreparedTyping* tables) {
  double prTable[26];
  for (int letter = 0; letter < 26; ++letter) {
    buildChosenKeyboardPrTable(parameters.model, parameters.keyboard,
                               static_cast<char>('a' + letter), prTable);
    prepareDrawTable(prTable, 26, &tables->keyboard[letter]);
  }
}

// Prepares the `size` entries that a builder put in `prTable` for an n-letter
// word, split by swaps when there are any (so without them the table is
// exactly as built).
void prepareSplitTable(double P_swap, int n, double* prTable, int size, DrawTable* prepared) {
  prepareDrawTable(prTable, splitSwapMovesIfAny(P_swap, n, prTable, size), prepared);
}

void prepareSpellingTables(const TypistParameters& typist, PreparedTyping* tables) {
  const ModelParameters& parameters = typist.model;
  double prTable[2 * maxWordLength];
  int count = 0;
  for (int n = 1; n <= maxWordLength; ++n) count += n;
  tables->transition.resize(count);
  int start = 0;
  for (int n = 1; n <= maxWordLength; ++n) {
    buildFiniteInitialPrTable(parameters, prTable, n);
    prepareSplitTable(typist.P_swap, n, prTable, n, &tables->initial[n - 1]);
    tables->transitionStart[n] = start;
    for (int state = 0; state < n; ++state) {
      buildFiniteTransitionPrTable(parameters, prTable, n + 1, state);
      prepareSplitTable(typist.P_swap, n, prTable, n + 1, &tables->transition[start + state]);
    }
    start += n;
  }
}

// The key that the generator hits when `letter` ('a' to 'z') is wanted.
inline char drawKey(const PreparedTyping& tables, char letter, RandomGenerator& generator) {
  int key = selectDrawIndex(tables.keyboard[letter - 'a'], nextRandom(generator));
  return static_cast<char>('a' + key);
}

// Records the key typed at `count` as an attempt at letter `state`.
template <bool kWithPath>
void typeKey(const PreparedTyping& tables, const char* word, int state, RandomGenerator& generator,
             char* typed, int* states, double* chance, int count) {
  char key = drawKey(tables, word[state], generator);
  typed[count] = key;
  if (!kWithPath) return;
  states[count] = state;
  *chance += std::log(chanceOfDrawing(tables.keyboard[word[state] - 'a'], key - 'a'));
}

// The shared walk of both typing functions; with `kWithPath` it also records
// the states and the path's chance. A drawn index at or past `swapStart` (n
// in the initial table, n + 1 in a transition table) is a swap into letter
// index - swapStart: its next letter is typed first, then it, and the walk
// goes on from the next letter.
template <bool kWithPath>
int typeWord(const PreparedTyping& tables, const char* word, int n, RandomGenerator& generator,
             char* typed, int* states, double* logChance) {
  const DrawTable& initial = tables.initial[n - 1];
  int index = selectDrawIndex(initial, nextRandom(generator));
  double chance = 0;
  if (kWithPath) chance = std::log(chanceOfDrawing(initial, index));
  const DrawTable* transitions = &tables.transition[tables.transitionStart[n]];
  int swapStart = n;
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
      chance += std::log(chanceOfDrawing(tables.keyboard[word[typing] - 'a'], key - 'a'));
    }
    typed[count++] = key;
    if (count == maxTypedLength) break;
    if (kWithPath) chance += std::log(chanceOfDrawing(transitions[current], next));
    if (next == n) break;
    index = next;
    swapStart = n + 1;
  }
  if (kWithPath) *logChance = chance;
  return count;
}

}  // namespace

void prepareTyping(const TypistParameters& parameters, PreparedTyping* tables) {
  prepareKeyboardTables(parameters, tables);
  prepareSpellingTables(parameters, tables);
}

int typePreparedWord(const PreparedTyping& tables, const char* word, int n,
                     RandomGenerator& generator, char* typed) {
  return typeWord<false>(tables, word, n, generator, typed, nullptr, nullptr);
}

int typePreparedWordWithPath(const PreparedTyping& tables, const char* word, int n,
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

