// Physical keyboard layouts and the keyboard table on them.
#include "models/keyboard_layout.h"

#include <algorithm>
#include <cmath>

#include "models/alphabet.h"
#include "models/keyboard_model.h"

namespace typosim {

namespace {

KeyboardLayout makeUsQwertyLayout() {
  static const char* const rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const double offsets[3] = {0.0, 0.25, 0.75};
  KeyboardLayout layout = {};
  for (int row = 0; row < 3; ++row) {
    // The index within the row is the offset in key widths: 'm' is entry 6 of the third row, so
    // its centre is (0.75 + 6, 2) = (6.75, 2). The rows name each letter once, which leaves no
    // centre at its zero start.
    for (int i = 0; rows[row][i] != '\0'; ++i) {
      layout.centre[rows[row][i] - 'a'] = {offsets[row] + i, static_cast<double>(row)};
    }
  }
  return layout;
}

}  // namespace

const KeyboardLayout& usQwertyLayout() {
  // Built once, on the first call, and alive until the program ends, so callers may hold the
  // reference.
  static const KeyboardLayout layout = makeUsQwertyLayout();
  return layout;
}

double keyDistance(const KeyboardLayout& layout, int from, int to) {
  double dx = layout.centre[to].x - layout.centre[from].x;
  double dy = layout.centre[to].y - layout.centre[from].y;
  // sqrt is correctly rounded everywhere, so every platform gets the same bits.
  return std::sqrt(dx * dx + dy * dy);
}

// ---------------------------------------------------------------------------
// The keyboard table on a layout.

namespace {

// The distance that the heaviest of the 25 missed keys lies at: the nearest
// when weights fall with distance (deg_kb >= 1), the farthest otherwise.
double heaviestDistance(const double distance[26], int wanted, double deg_kb) {
  // Starting from the infinity that any distance beats makes the first missed key replace it. The
  // wanted key is skipped because its distance of 0 would win every minimum.
  double reference = deg_kb >= 1.0 ? HUGE_VAL : -HUGE_VAL;
  for (int p = 0; p < 26; ++p) {
    if (p == wanted) continue;
    reference =
        deg_kb >= 1.0 ? std::fmin(reference, distance[p]) : std::fmax(reference, distance[p]);
  }
  return reference;
}

}  // namespace

void buildLayoutKeyboardPrTable(const ModelParameters& parameters, const KeyboardLayout& layout,
                                char state, double prTable[26]) {
  if (state < 'a' || state > 'z') {
    buildFiniteKeyboardPrTable(parameters, state, prTable);
    return;
  }
  int wanted = state - 'a';
  double distance[26];
  for (int p = 0; p < 26; ++p) distance[p] = keyDistance(layout, wanted, p);
  double reference = heaviestDistance(distance, wanted, parameters.deg_kb);
  double normaliser = 0.0;
  for (int p = 0; p < 26; ++p) {
    if (p == wanted) continue;
    // The exponent is at most 0 when deg_kb >= 1 and at least 0 below, so no weight exceeds 1 and
    // the heaviest is exactly 1; the total therefore lies between 1 and 25. For 'g' with deg_kb 2
    // the reference is 1: 'f' weighs 2^0 = 1 and 'd', at distance 2, weighs 2^-1 = 0.5.
    prTable[p] = std::pow(parameters.deg_kb, reference - distance[p]);
    normaliser += prTable[p];
  }
  for (int p = 0; p < 26; ++p) {
    // The loop above leaves the wanted key's entry unset, so it is written here without being
    // read.
    prTable[p] = p == wanted ? parameters.P_hit : (prTable[p] / normaliser) * parameters.P_miss;
  }
}

KeyboardLayoutChoice usQwertyChoice() {
  KeyboardLayoutChoice choice;
  choice.name = "qwerty";
  choice.ring = false;
  choice.layout = usQwertyLayout();
  return choice;
}

void buildChosenKeyboardPrTable(const ModelParameters& parameters,
                                const KeyboardLayoutChoice& choice, char state,
                                double prTable[26]) {
  // Learned rows come before both the ring and the layout, but exist for letters only; any other
  // state falls through to the branches below even when they are on.
  if (choice.learned.on && letterKey(state) >= 0) {
    std::copy(choice.learned.rows[letterKey(state)], choice.learned.rows[letterKey(state)] + 26,
              prTable);
  } else if (choice.ring) {
    buildFiniteKeyboardPrTable(parameters, state, prTable);
  } else {
    buildLayoutKeyboardPrTable(parameters, choice.layout, state, prTable);
  }
}

}  // namespace typosim
