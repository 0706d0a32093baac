// The spelling model's initial and transition tables.
#include "models/spelling_model.h"

#include "models/integer_power.h"
#include "models/parameters.h"

namespace {
// The weight of moving k states ahead.
double skipWeight(int k) { return integerPower(modelParameters.deg_sp, -k); }
}  // namespace

void getInitialPrTable(double* table, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum = sum + skipWeight(i + 1);
  for (int j = 0; j < n; ++j) table[j] = skipWeight(j + 1) / sum;
}

void getTransitionPrTable(double* table, int size, int currentState) {
  double sum = 0.0;
  for (int i = currentState + 1; i < size; ++i) sum = sum + skipWeight(i - currentState);
  for (int j = 0; j < size; ++j) {
    if (j < currentState) {
      table[j] = 0.0;
    } else if (j == currentState) {
      table[j] = modelParameters.P_repeat;
    } else {
      table[j] = (skipWeight(j - currentState) / sum) * modelParameters.P_moveOn;
    }
  }
}
