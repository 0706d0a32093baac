// The keyboard model: which key is hit when a character is wanted, on a
// one-dimensional circular keyboard of the letters a to z.
#ifndef TYPOSIM_MODELS_KEYBOARD_MODEL_H_
#define TYPOSIM_MODELS_KEYBOARD_MODEL_H_

#include "models/parameters.h"

// The probability that `c` is typed when `state` is wanted, on the raw codes:
// P_hit at circular distance 0, otherwise deg_kb^-d / S * P_miss, S being the
// total weight of the 25 other keys. Prints nothing.
double prCharGivenState(char c, char state);

// Fills the 26 entries of `prTable` (entry p for the letter 'a' + p) for the
// wanted character `state`, lower-casing 'A' to 'Z' first. Warns when the
// state is not a letter and when the table's sum is out of bounds.
void getKeyboardPrTable(char state, double prTable[26]);

// 'A' to 'Z' become 'a' to 'z'; every other code stays as it is. The
// keyboard table of a state is that of its lowered code.
char lowerCaseLetter(char c);

// Fills the 26 entries of `prTable` for an already lower-cased `state` under
// `parameters`, exactly as getKeyboardPrTable does under the global record,
// but prints nothing.
void buildKeyboardPrTable(const ModelParameters& parameters, char state, double prTable[26]);
// buildKeyboardPrTable under the global record.
void fillKeyboardPrTable(char state, double prTable[26]);

// Draws the character actually typed when `state` is wanted: always a
// lower-case letter.
char typeOneChar(char state);

#endif  // TYPOSIM_MODELS_KEYBOARD_MODEL_H_
