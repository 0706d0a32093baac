// The parameters of the batch paths (sampling, the noisy channel, fitting
// and correcting): the six of the interactive program's record, the chance
// of swapping two adjacent letters, that of typing a doubled letter once,
// inserted keys, and the keyboard typed on.
#ifndef TYPOSIM_MODELS_TYPIST_PARAMETERS_H_
#define TYPOSIM_MODELS_TYPIST_PARAMETERS_H_

#include "models/keyboard_layout.h"
#include "models/parameters.h"

namespace typosim {

// A typist who types an extra key between two letters of a word: before
// each step from a letter state s < n - 1, with chance P_insert, one key
// from the mixture below (buildInsertionPrTable) and a stay on s; today's
// moves from s keep 1 - P_insert of their weight. 0 by default: off.
struct InsertedKeys {
  double P_insert = 0.0;
  // The mixture's weights, summing to 1: the next letter typed early, a key
  // near the current or the next letter, a key from `keys`.
  double next = 0.5;
  double near = 0.3;
  double table = 0.2;
  // The learned 26-way table (entry p for 'a' + p), summing to 1.
  double keys[26] = {1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0,
                     1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0,
                     1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0,
                     1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0, 1 / 26.0};
};

// The one parameter record of the models' operations. The defaults (the
// ring, no swaps, no dropped doubles, no inserted keys) are exactly the
// interactive program's model under `model`, and typosim's six parameters
// convert to it.
struct TypistParameters {
  TypistParameters() = default;
  // `model` on the ring without swaps: typosim's record.
  TypistParameters(const ModelParameters& record) : model(record) {}  // NOLINT: implicit by design

  ModelParameters model = defaultModelParameters;
  // The share of each move into a letter state that has a next letter which
  // types the next letter first and then this one, landing on the next
  // (see splitSwapMoves). 0 to 1.
  double P_swap = 0.0;
  // The share of each plain move into the second letter of a doubled pair
  // (word[t] == word[t - 1]) that drops it, landing on the letter after it
  // (see dropsDouble in models/channel_tables.h). 0 to 1.
  double P_undouble = 0.0;
  InsertedKeys insert;
  KeyboardLayoutChoice keyboard;
};

}  // namespace typosim

#endif  // TYPOSIM_MODELS_TYPIST_PARAMETERS_H_
