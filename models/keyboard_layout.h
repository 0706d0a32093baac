// Physical keyboard layouts: the centres of the 26 letter keys, the built-in
// US QWERTY, and the keyboard table on a layout.
#ifndef TYPOSIM_MODELS_KEYBOARD_LAYOUT_H_
#define TYPOSIM_MODELS_KEYBOARD_LAYOUT_H_

#include <string>

#include "models/parameters.h"

namespace typosim {

// The centre of one key, in key widths: x grows to the right, y downwards.
struct KeyCentre {
  double x;
  double y;
};

// A keyboard as the centres of its letter keys: entry p for 'a' + p.
struct KeyboardLayout {
  KeyCentre centre[26];
};

// The US QWERTY keyboard: the rows qwertyuiop, asdfghjkl and zxcvbnm at
// y = 0, 1 and 2, starting at x = 0, 0.25 and 0.75, one key width apart.
const KeyboardLayout& usQwertyLayout();

// The Euclidean distance between the centres of the keys of the letters
// 'a' + from and 'a' + to (both 0 to 25), in key widths.
double keyDistance(const KeyboardLayout& layout, int from, int to);

// Fills the 26 entries of `prTable` (entry p for 'a' + p) for the wanted
// character `state` on `layout`: P_hit on the wanted key; each of the other 25
// letters gets P_miss times its weight deg_kb^-d over the total weight of
// those 25, d being its distance from the wanted key (a real power). The
// weights are taken relative to the heaviest of the 25, which leaves every
// quotient as it is mathematically but keeps them finite for any finite
// deg_kb > 0 (no overflow, no 0 / 0). A `state` outside 'a' to 'z' (the
// caller lowers capitals first) is typed by the ring's rules:
// buildFiniteKeyboardPrTable fills the table. Prints nothing.
void buildLayoutKeyboardPrTable(const ModelParameters& parameters, const KeyboardLayout& layout,
                                char state, double prTable[26]);

// Keyboard rows learned from typings: rows[w][t] is the chance that wanted
// letter 'a' + w types 'a' + t, each row a distribution. They replace the
// layout's rule (P_hit, P_miss, deg_kb) for the letters a-z when `on`.
struct LearnedKeys {
  bool on = false;
  std::string name;  // how the user named the file of the rows
  double rows[26][26] = {};
};

// The keyboard a model types on: the ring of a to z (the default) or a
// physical layout, with learned rows for the letters or without. `name` is
// how the user named the layout.
struct KeyboardLayoutChoice {
  std::string name = "ring";
  bool ring = true;
  KeyboardLayout layout = {};
  LearnedKeys learned;
};

// The built-in US QWERTY, named "qwerty".
KeyboardLayoutChoice usQwertyChoice();

// The keyboard table of `state` on the chosen keyboard, for the batch paths:
// the learned row of a letter a-z when the keyboard has learned rows;
// otherwise buildFiniteKeyboardPrTable on the ring, buildLayoutKeyboardPrTable
// on a layout.
void buildChosenKeyboardPrTable(const ModelParameters& parameters,
                                const KeyboardLayoutChoice& choice, char state, double prTable[26]);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_KEYBOARD_LAYOUT_H_
