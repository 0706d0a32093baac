// The spelling model's initial and transition tables.
#include "models/spelling_model.h"

#include <cstddef>
#include <vector>

#include "models/integer_power.h"
#include "models/kept_tables.h"
#include "models/parameters.h"
#include "models/sampler.h"

namespace {

// The weight of moving k states ahead.
double skipWeight(const ModelParameters& parameters, int k) {
  return integerPower(parameters.deg_sp, -k);
}

// Room for the tables of words too long to keep: a table and its running
// sums. It only grows, when a longer such word comes.
std::vector<double> unkeptTableSpace;

// Draws from the `size` entries that `build` writes, without keeping them:
// the plain path for words beyond maxKeptWordLength.
template <typename Build>
int drawFromUnkeptTable(int size, Build build) {
  if (unkeptTableSpace.size() < 2 * static_cast<std::size_t>(size))
    unkeptTableSpace.resize(2 * size);
  double* table = unkeptTableSpace.data();
  build(table);
  return sampleWithRunningSums(table, size, table + size);
}

}  // namespace

void buildInitialPrTable(const ModelParameters& parameters, double* table, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum = sum + skipWeight(parameters, i + 1);
  for (int j = 0; j < n; ++j) table[j] = skipWeight(parameters, j + 1) / sum;
}

void buildTransitionPrTable(const ModelParameters& parameters, double* table, int size,
                            int currentState) {
  double sum = 0.0;
  for (int i = currentState + 1; i < size; ++i)
    sum = sum + skipWeight(parameters, i - currentState);
  for (int j = 0; j < size; ++j) {
    if (j < currentState) {
      table[j] = 0.0;
    } else if (j == currentState) {
      table[j] = parameters.P_repeat;
    } else {
      table[j] = (skipWeight(parameters, j - currentState) / sum) * parameters.P_moveOn;
    }
  }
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

void getInitialPrTable(double* table, int n) { buildInitialPrTable(modelParameters, table, n); }

void getTransitionPrTable(double* table, int size, int currentState) {
  buildTransitionPrTable(modelParameters, table, size, currentState);
}

int drawInitialState(int n) {
  if (n > maxKeptWordLength) {
    return drawFromUnkeptTable(n, [n](double* table) { getInitialPrTable(table, n); });
  }
  return sampleFromPreparedTable(keptInitialTable(keptTablesOfModelParameters(), n));
}

int drawNextState(int size, int currentState) {
  if (size - 1 > maxKeptWordLength) {
    return drawFromUnkeptTable(size, [size, currentState](double* table) {
      getTransitionPrTable(table, size, currentState);
    });
  }
  return sampleFromPreparedTable(
      keptTransitionTable(keptTablesOfModelParameters(), size, currentState));
}
