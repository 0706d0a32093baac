// The spelling model's initial and transition tables.
#include "models/spelling_model.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "models/integer_power.h"
#include "models/parameters.h"
#include "models/sampler.h"

namespace {

// The weight of moving k states ahead.
double skipWeight(const ModelParameters& parameters, int k) {
  return integerPower(parameters.deg_sp, -k);
}

// The tables of one word length n made ready for drawing: the initial table
// and the transition table from each letter state.
struct WordLengthDraws {
  bool initialReady = false;
  PreparedPrTable initial;
  std::vector<bool> transitionReady;
  std::vector<PreparedPrTable> transition;
};

// The prepared tables of every word length met so far, under the parameters
// in `builtFor`; all are marked stale as soon as any parameter differs.
struct SpellingDraws {
  ModelParameters builtFor;
  std::vector<std::unique_ptr<WordLengthDraws>> byLength;
};
SpellingDraws spellingDraws;

// The prepared tables of n-letter words under the current parameters.
WordLengthDraws& drawsForLength(int n) {
  if (parametersChangedSince(spellingDraws.builtFor)) {
    for (auto& draws : spellingDraws.byLength) {
      if (!draws) continue;
      draws->initialReady = false;
      std::fill(draws->transitionReady.begin(), draws->transitionReady.end(), false);
    }
  }
  if (spellingDraws.byLength.size() <= static_cast<size_t>(n)) spellingDraws.byLength.resize(n + 1);
  std::unique_ptr<WordLengthDraws>& draws = spellingDraws.byLength[n];
  if (!draws) {
    draws = std::make_unique<WordLengthDraws>();
    draws->transitionReady.assign(n, false);
    draws->transition.resize(n);
  }
  return *draws;
}

// Draws from a table of `size` entries that `fill` writes, without keeping
// it: for words too long to prepare.
template <typename Fill>
int drawFromFreshTable(int size, Fill fill) {
  std::vector<double> table(size);
  fill(table.data());
  return sampleFromPrTable(table.data(), size);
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
  for (int i = currentState + 1; i < size; ++i) sum = sum + skipWeight(parameters, i - currentState);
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

void getInitialPrTable(double* table, int n) { buildInitialPrTable(modelParameters, table, n); }

void getTransitionPrTable(double* table, int size, int currentState) {
  buildTransitionPrTable(modelParameters, table, size, currentState);
}

int drawInitialState(int n) {
  if (n > maxPreparedSize) {
    return drawFromFreshTable(n, [n](double* table) { getInitialPrTable(table, n); });
  }
  WordLengthDraws& draws = drawsForLength(n);
  if (!draws.initialReady) {
    double table[maxPreparedSize];
    getInitialPrTable(table, n);
    preparePrTable(table, n, &draws.initial);
    draws.initialReady = true;
  }
  return sampleFromPreparedTable(draws.initial);
}

int drawNextState(int size, int currentState) {
  if (size > maxPreparedSize) {
    return drawFromFreshTable(size, [size, currentState](double* table) {
      getTransitionPrTable(table, size, currentState);
    });
  }
  WordLengthDraws& draws = drawsForLength(size - 1);
  if (!draws.transitionReady[currentState]) {
    double table[maxPreparedSize];
    getTransitionPrTable(table, size, currentState);
    preparePrTable(table, size, &draws.transition[currentState]);
    draws.transitionReady[currentState] = true;
  }
  return sampleFromPreparedTable(draws.transition[currentState]);
}
