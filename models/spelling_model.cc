// The spelling model's initial and transition tables.
#include "models/spelling_model.h"

#include <cmath>

#include "models/integer_power.h"

namespace typosim {

namespace {

// The weights of moving k = 1 to `ahead` states ahead under deg_sp, each
// deg_sp^(reference - k); reference 0 gives the model's plain powers.
struct SkipWeights {
  double deg_sp;
  int reference;
  double sum;  // over k = 1 to `ahead`, in that order
};

double skipWeight(const SkipWeights& skips, int k) {
  return integerPower(skips.deg_sp, skips.reference - k);
}

SkipWeights skipWeights(double deg_sp, int reference, int ahead) {
  SkipWeights skips = {deg_sp, reference, 0.0};
  for (int k = 1; k <= ahead; ++k) skips.sum = skips.sum + skipWeight(skips, k);
  return skips;
}

// The plain weights where every one of them and their sum are normal
// numbers; otherwise the weights relative to the heaviest, one state ahead
// when deg_sp >= 1 and `ahead` states below, so that none overflows and the
// sum is at least 1.
SkipWeights finiteSkipWeights(double deg_sp, int ahead) {
  SkipWeights skips = skipWeights(deg_sp, 0, ahead);
  bool normal = std::isnormal(skips.sum);
  for (int k = 1; k <= ahead && normal; ++k) normal = isNormalPower(skipWeight(skips, k));
  return normal ? skips : skipWeights(deg_sp, deg_sp >= 1.0 ? 1 : ahead, ahead);
}

void fillInitialPrTable(const SkipWeights& skips, double* table, int n) {
  for (int j = 0; j < n; ++j) table[j] = skipWeight(skips, j + 1) / skips.sum;
}

void fillTransitionPrTable(const ModelParameters& parameters, const SkipWeights& skips,
                           double* table, int size, int currentState) {
  for (int j = 0; j < size; ++j) {
    if (j < currentState) {
      table[j] = 0.0;
    } else if (j == currentState) {
      table[j] = parameters.P_repeat;
    } else {
      table[j] = (skipWeight(skips, j - currentState) / skips.sum) * parameters.P_moveOn;
    }
  }
}

}  // namespace

void buildInitialPrTable(const ModelParameters& parameters, double* table, int n) {
  fillInitialPrTable(skipWeights(parameters.deg_sp, 0, n), table, n);
}

void buildTransitionPrTable(const ModelParameters& parameters, double* table, int size,
                            int currentState) {
  SkipWeights skips = skipWeights(parameters.deg_sp, 0, size - 1 - currentState);
  fillTransitionPrTable(parameters, skips, table, size, currentState);
}

void buildFiniteInitialPrTable(const ModelParameters& parameters, double* table, int n) {
  fillInitialPrTable(finiteSkipWeights(parameters.deg_sp, n), table, n);
}

void buildFiniteTransitionPrTable(const ModelParameters& parameters, double* table, int size,
                                  int currentState) {
  SkipWeights skips = finiteSkipWeights(parameters.deg_sp, size - 1 - currentState);
  fillTransitionPrTable(parameters, skips, table, size, currentState);
}

int splitSwapMovesIfAny(double P_swap, int n, double* table, int size) {
  if (P_swap == 0.0) return size;
  splitSwapMoves(P_swap, n, table, size);
  return size + n - 1;
}

void splitSwapMoves(double P_swap, int n, double* table, int size) {
  for (int j = 0; j + 1 < n; ++j) {
    if (P_swap == 0.0) {  // also when table[j] is not a number
      table[size + j] = 0.0;
      continue;
    }
    table[size + j] = table[j] * P_swap;
    table[j] = table[j] * (1.0 - P_swap);
  }
}

}  // namespace typosim
