// Typing words silently from tables prepared once for one parameter record.
#include "simulation/prepared_typing.h"

#include <algorithm>
#include <cmath>

#include "models/keyboard_model.h"
#include "models/spelling_model.h"

namespace {

void prepareKeyboardTables(const ModelParameters& parameters, PreparedTyping* tables) {
  double prTable[26];
  for (int letter = 0; letter < 26; ++letter) {
    buildKeyboardPrTable(parameters, static_cast<char>('a' + letter), prTable);
    preparePrTable(prTable, 26, &tables->keyboard[letter]);
  }
}

void prepareSpellingTables(const ModelParameters& parameters, PreparedTyping* tables) {
  double prTable[maxPreparedWordLength + 1];
  int count = 0;
  for (int n = 1; n <= maxPreparedWordLength; ++n) count += n;
  tables->transition.resize(count);
  int start = 0;
  for (int n = 1; n <= maxPreparedWordLength; ++n) {
    buildInitialPrTable(parameters, prTable, n);
    preparePrTable(prTable, n, &tables->initial[n - 1]);
    tables->transitionStart[n] = start;
    for (int state = 0; state < n; ++state) {
      buildTransitionPrTable(parameters, prTable, n + 1, state);
      preparePrTable(prTable, n + 1, &tables->transition[start + state]);
    }
    start += n;
  }
}

// The key that the generator hits when `letter` ('a' to 'z') is wanted.
inline char drawKey(const PreparedTyping& tables, char letter, RandomGenerator& generator) {
  int key = selectPreparedIndex(tables.keyboard[letter - 'a'], nextRandom(generator));
  return static_cast<char>('a' + key);
}

// The shared walk of both typing functions; with `kWithPath` it also records
// the states and the path's chance.
template <bool kWithPath>
int typeWord(const PreparedTyping& tables, const char* word, int n, RandomGenerator& generator,
             char* typed, int* states, double* logChance) {
  const PreparedPrTable& initial = tables.initial[n - 1];
  int current = selectPreparedIndex(initial, nextRandom(generator));
  double chance = 0;
  if (kWithPath) chance = std::log(chanceOfDrawing(initial, current));
  const PreparedPrTable* transitions = &tables.transition[tables.transitionStart[n]];
  int count = 0;
  for (;;) {
    char key = drawKey(tables, word[current], generator);
    int next = selectPreparedIndex(transitions[current], nextRandom(generator));
    if (kWithPath) {
      states[count] = current;
      chance += std::log(chanceOfDrawing(tables.keyboard[word[current] - 'a'], key - 'a'));
    }
    typed[count++] = key;
    if (count == maxTypedLength) break;
    if (kWithPath) chance += std::log(chanceOfDrawing(transitions[current], next));
    if (next == n) break;
    current = next;
  }
  if (kWithPath) *logChance = chance;
  return count;
}

}  // namespace

void prepareTyping(const ModelParameters& parameters, PreparedTyping* tables) {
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

double chanceOfDrawing(const PreparedPrTable& table, int index) {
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
