// The spelling model: the cognitive states a typist passes through while
// typing a word of n letters (states 0 to n - 1, and n for the final state).
#ifndef TYPOSIM_MODELS_SPELLING_MODEL_H_
#define TYPOSIM_MODELS_SPELLING_MODEL_H_

#include "models/parameters.h"

namespace typosim {

// Fills entries 0 to n - 1 of `table` with the chance that the first state
// after the initial one is letter j under `parameters`: deg_sp^-(j+1) over
// the sum of them all.
void buildInitialPrTable(const ModelParameters& parameters, double* table, int n);

// Fills entries 0 to size - 1 of `table` with the chance of each next state
// from `currentState` under `parameters`: 0 for earlier states, P_repeat for
// itself, and P_moveOn shared among the later states (the final one
// included) in proportion to deg_sp^-k, k states ahead.
void buildTransitionPrTable(const ModelParameters& parameters, double* table, int size,
                            int currentState);

// The two builders above for the batch paths: the same tables, bit for bit,
// wherever every weight deg_sp^-k they divide and their sum are normal
// numbers; otherwise each weight is taken relative to the heaviest,
// deg_sp^(r - k) with r = 1 when deg_sp >= 1 and r the farthest state
// ahead below, which leaves every quotient as it is mathematically. The
// tables are then finite distributions for any deg_sp above 0 and any word
// length (a chance below the range of double comes out as 0 or subnormal).
void buildFiniteInitialPrTable(const ModelParameters& parameters, double* table, int n);
void buildFiniteTransitionPrTable(const ModelParameters& parameters, double* table, int size,
                                  int currentState);

// Splits the moves of a table that the builders above filled, for an
// n-letter word, by transpositions: each move into a letter state j < n - 1
// (one with a next letter) keeps 1 - P_swap of its weight, and entry size + j
// gets the other P_swap: the typist types letter j + 1, then letter j, and
// lands on state j + 1. `table` has room for size + n - 1 entries (size is n
// for the initial table, n + 1 for a transition table). With P_swap = 0 the
// first `size` entries stay as they are, bit for bit, and the swap entries
// are 0, so every draw selects what it selected before.
void splitSwapMoves(double P_swap, int n, double* table, int size);

// The table that the tables' users take: splitSwapMoves when P_swap is not
// 0, the table as built otherwise. Returns its size: size + n - 1 with
// swaps, size without.
int splitSwapMovesIfAny(double P_swap, int n, double* table, int size);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_SPELLING_MODEL_H_
