// The draws of typosim's typist from its kept tables.
#include "models/typist_draws.h"

#include <cstddef>
#include <string>

#include "console/number_format.h"
#include "models/alphabet.h"
#include "models/keyboard_model.h"
#include "models/probability_table.h"
#include "models/sampler.h"
#include "models/spelling_model.h"

namespace typosim {

namespace {

// The kept tables of `draws`, following its record.
KeptTables& keptTables(DrawState& draws) {
  draws.kept.refresh(draws.parameters);
  return draws.kept;
}

// The warning for a lower-cased state outside 'a' to 'z'.
void warnIfNotALetter(char state, WarningSink& warnings) {
  if (state < 'a' || state > 'z') {
    warnings.warn("The simulated 1D keyboard only supports the English alphbet");
  }
}

// The line for a keyboard table of `state` whose sum is out of bounds.
void warnIfUnsoundSum(char state, double sum, WarningSink& warnings) {
  if (isUnsoundSum(sum)) {
    warnings.warn("[" + std::string(1, state) + "]:Wrong:Sum of all probabilities is not 1.0, but" +
                  formatNumber(sum));
  }
}

// Draws from the `size` entries that `build` writes, without keeping them:
// the plain path for words beyond maxWordLength.
template <typename Build>
int drawFromUnkeptTable(DrawState& draws, int size, Build build) {
  if (draws.unkeptSpace.size() < 2 * static_cast<std::size_t>(size)) {
    draws.unkeptSpace.resize(2 * size);
  }
  double* table = draws.unkeptSpace.data();
  build(table);
  return sampleWithRunningSums(table, size, table + size, draws.generator, *draws.warnings);
}

}  // namespace

char typeOneChar(DrawState& draws, char state) {
  state = lowerCaseLetter(state);
  warnIfNotALetter(state, *draws.warnings);
  const DrawTable& prTable = keptTables(draws).keyboard(state);
  // The prepared sum is the table's entries added in index order, as
  // sumOfPrTable adds them.
  warnIfUnsoundSum(state, prTable.sum, *draws.warnings);
  return alphabet[sampleFromDrawTable(prTable, draws.generator, *draws.warnings)];
}

int drawInitialState(DrawState& draws, int n) {
  if (n > maxWordLength) {
    return drawFromUnkeptTable(
        draws, n, [&draws, n](double* table) { buildInitialPrTable(draws.parameters, table, n); });
  }
  return sampleFromDrawTable(keptTables(draws).spelling(n, -1), draws.generator, *draws.warnings);
}

int drawNextState(DrawState& draws, int size, int currentState) {
  if (size - 1 > maxWordLength) {
    return drawFromUnkeptTable(draws, size, [&draws, size, currentState](double* table) {
      buildTransitionPrTable(draws.parameters, table, size, currentState);
    });
  }
  return sampleFromDrawTable(keptTables(draws).spelling(size - 1, currentState), draws.generator,
                             *draws.warnings);
}

}  // namespace typosim
