// The scaled typing and the best chance of each letter set.
#include "models/letter_sets.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace typosim {

namespace {

// Fills ScaledTyping::best, each set from the set without its highest bit.
void tabulateBestOfLetters(ScaledTyping* scaled) {
  int length = scaled->length;
  // Each of the three parts has 512 rows. Row 0 stays all zeros as the empty set, and the last
  // part, holding only the 8 letters from 's' on, leaves its rows from 256 up at 0.
  scaled->best.assign(3 * 512 * static_cast<std::size_t>(length), 0.0);
  for (int part = 0; part < 3; ++part) {
    double* rows = &scaled->best[part * 512 * static_cast<std::size_t>(length)];
    for (int high = 0; high < 9 && part * 9 + high < 26; ++high) {
      for (int low = 0; low < (1 << high); ++low) {
        double* row = rows + ((1 << high) | low) * static_cast<std::size_t>(length);
        // `low` is below 1 << high, so its row is already filled: bits 5 (high 2, low 1) extends
        // row 1, made at high 0.
        const double* without = rows + low * static_cast<std::size_t>(length);
        for (int i = 0; i < length; ++i) {
          row[i] = std::max(without[i], scaled->emission[(part * 9 + high) * length + i]);
        }
      }
    }
  }
}

}  // namespace

bool scaleTyping(ChannelTables& tables, const std::string& typed, ScaledTyping* scaled) {
  scaled->length = static_cast<int>(typed.size());
  scaled->emission.assign(26 * typed.size(), 0.0);
  scaled->logScale = 0.0;
  for (int i = 0; i < scaled->length; ++i) {
    int code = typedCode(typed[i]);
    if (code == 26) return false;
    double largest = 0.0;
    for (int letter = 0; letter < 26; ++letter) {
      double chance = keyboardTableOf(tables, static_cast<char>('a' + letter))[code];
      scaled->emission[letter * scaled->length + i] = chance;
      largest = std::max(largest, chance);
    }
    // Must come before the division, which would give 0 / 0.
    if (!(largest > 0.0)) return false;
    for (int letter = 0; letter < 26; ++letter) {
      scaled->emission[letter * scaled->length + i] /= largest;
    }
    // Largest chances of 0.6 and 0.5 add up to ln 0.3; a sum of logs cannot underflow on a long
    // word as their product could.
    scaled->logScale += std::log(largest);
  }
  tabulateBestOfLetters(scaled);
  return true;
}

double bestLettersChance(const ScaledTyping& typing, unsigned letters) {
  // Matters for an empty typing, whose product over no characters would be 1.
  if (letters == 0) return 0.0;
  double product = 1.0;
  BestRows best = bestRowsOf(typing, letters);
  for (int i = 0; i < typing.length; ++i) product *= bestAt(best, i);
  return product;
}

}  // namespace typosim
