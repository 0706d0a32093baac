// The inserted keys' table and the stay split off the spelling tables.
#include "models/insertion_model.h"

#include <cmath>

#include "models/keyboard_layout.h"

namespace typosim {

namespace {

// Adds `share` x the misses of `letter` (a key 0 to 25) to nearPart.
void addMisses(const TypistParameters& typist, int letter, double share, double nearPart[26]) {
  double keys[26];
  buildChosenKeyboardPrTable(typist.model, typist.keyboard, static_cast<char>('a' + letter), keys);
  double misses = 0.0;
  for (int p = 0; p < 26; ++p) {
    if (p != letter) misses += keys[p];
  }
  // The division needs a positive, finite total. When every other key has chance 0, or the total
  // is infinite or NaN, each of the 25 others gets share / 25 instead, so nearPart still gains
  // `share` in all.
  bool usable = misses > 0.0 && std::isfinite(misses);
  for (int p = 0; p < 26; ++p) {
    if (p == letter) continue;
    nearPart[p] += share * (usable ? keys[p] / misses : 1.0 / 25.0);
  }
}

}  // namespace

void buildInsertionParts(const TypistParameters& typist, int letter, int next, double nextPart[26],
                         double nearPart[26]) {
  for (int p = 0; p < 26; ++p) {
    nextPart[p] = next < 0 ? 1.0 / 26.0 : (p == next ? 1.0 : 0.0);
    nearPart[p] = 0.0;
  }
  // Counts the letters among the two codes. With two, each brings 0.5 of the part; with one, that
  // letter brings it all, so nearPart sums to 1 in either case.
  int letters = (letter >= 0) + (next >= 0);
  if (letters == 0) {
    for (int p = 0; p < 26; ++p) nearPart[p] = 1.0 / 26.0;
    return;
  }
  if (letter >= 0) addMisses(typist, letter, 1.0 / letters, nearPart);
  if (next >= 0) addMisses(typist, next, 1.0 / letters, nearPart);
}

void buildInsertionPrTable(const TypistParameters& typist, int letter, int next, double table[26]) {
  double nextPart[26];
  double nearPart[26];
  buildInsertionParts(typist, letter, next, nextPart, nearPart);
  const InsertedKeys& insert = typist.insert;
  for (int p = 0; p < 26; ++p) {
    table[p] =
        insert.next * nextPart[p] + insert.near * nearPart[p] + insert.table * insert.keys[p];
  }
}

int splitInsertStayIfAny(double P_insert, int n, int state, double* table, int size) {
  // The initial table (state -1) and the last letter's table (state n - 1) are never split, since
  // no next letter follows a letter already reached there.
  if (P_insert == 0.0 || state < 0 || state >= n - 1) return size;
  // Scaling before appending keeps the table's total: {0.7, 0.3} with P_insert 0.1 becomes {0.63,
  // 0.27, 0.1}.
  for (int i = 0; i < size; ++i) table[i] = table[i] * (1.0 - P_insert);
  table[size] = P_insert;
  return size + 1;
}

}  // namespace typosim
