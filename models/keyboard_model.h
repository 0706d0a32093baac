// The keyboard model: which key is hit when a character is wanted, on a
// one-dimensional circular keyboard of the letters a to z.
#ifndef TYPOSIM_MODELS_KEYBOARD_MODEL_H_
#define TYPOSIM_MODELS_KEYBOARD_MODEL_H_

#include "models/parameters.h"

namespace typosim {

// |x - y| folded onto the ring of 26 keys: the distance of two letters on the
// ring, 0 to 13. Codes more than 26 apart give a negative distance, codes
// exactly 26 apart give 0.
int circularDistance(int x, int y);

// The keyboard table's one builder: fills the 26 entries of `prTable` (entry
// p for the letter 'a' + p) for the already lower-cased `state` under
// `parameters`: P_hit at circular distance 0, otherwise deg_kb^-d / S *
// P_miss, S being the total weight of the 25 other keys. Prints nothing.
// Every keyboard table of typosim comes from it: the K demonstration and
// the tables kept for typing.
void buildKeyboardPrTable(const ModelParameters& parameters, char state, double prTable[26]);

// buildKeyboardPrTable for the batch paths: the same table, bit for bit,
// wherever every ring weight deg_kb^-d (d = 1 to 13) and their total are
// normal numbers; otherwise each weight is taken relative to the heaviest,
// deg_kb^(r - d) with r = 1 when deg_kb >= 1 and r = 13 below, which leaves
// every quotient as it is mathematically. A letter's table is then a finite
// distribution for any deg_kb above 0 (a chance below the range of double
// comes out as 0 or subnormal); the table of another code, whose weights
// grow with its negative distances, can still overflow. Prints nothing.
void buildFiniteKeyboardPrTable(const ModelParameters& parameters, char state, double prTable[26]);

// 'A' to 'Z' become 'a' to 'z'; every other code stays as it is. The
// keyboard table of a state is that of its lowered code.
char lowerCaseLetter(char c);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_KEYBOARD_MODEL_H_
