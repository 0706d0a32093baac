// Draws one index of a probability table with one draw of the generator.
#ifndef TYPOSIM_MODELS_SAMPLER_H_
#define TYPOSIM_MODELS_SAMPLER_H_

#include "models/random_generator.h"
#include "models/warning_sink.h"

namespace typosim {

// The number of points of the grid that a draw lands on: 0/1001 to 1000/1001.
constexpr int gridPoints = 1001;

// Draws an index from 0 to size - 1 (size >= 1) with the table's
// probabilities, on a grid of 1001 points: r = (nextRandom(generator) % 1001) / 1001.0
// selects the first index whose running sum reaches r and whose own entry is
// not zero or negative. When none does, it selects the last such index, and
// when every entry is zero or negative, the last index. A table whose sum is
// out of bounds is reported to `warnings` in two lines and used as it is.
// Consumes exactly one value of `generator`.
int sampleFromPrTable(const double* table, int size, RandomGenerator& generator,
                      WarningSink& warnings);

// sampleFromPrTable with the caller's room for the running sums, `size`
// doubles, in place of its own.
int sampleWithRunningSums(const double* table, int size, double* runningSums,
                          RandomGenerator& generator, WarningSink& warnings);

// Fills realised[0] to realised[size - 1] with the chance that
// sampleFromPrTable draws each index of `table`, over every value of the
// generator; the chances sum to 1 whatever the table holds. Prints nothing.
void realisedPrTable(const double* table, int size, double* realised);

// The grid point (0 to 1000) that the generator value `randomValue` lands
// on.
inline int gridPointOf(int randomValue) { return randomValue % gridPoints; }

// A table made ready for many draws: its sum, added in index order, and the
// index that each grid point selects. Holds tables of up to
// maxDrawTableSize entries.
constexpr int maxDrawTableSize = 256;
// A table takes 1 KB, so that a table's place in an array of them is its
// index shifted, not multiplied.
struct DrawTable {
  double sum;
  unsigned char selected[gridPoints];
  unsigned char unused[1024 - sizeof(double) - gridPoints];
};
static_assert(sizeof(DrawTable) == 1024, "a DrawTable takes 1 KB");

// Prepares `table` (1 <= size <= maxDrawTableSize) for
// sampleFromDrawTable. Prints nothing.
void prepareDrawTable(const double* table, int size, DrawTable* prepared);

// Draws exactly as sampleFromPrTable draws from the table that `prepared`
// was made from: the same report of an unsound sum, one generator value, the
// same index.
int sampleFromDrawTable(const DrawTable& prepared, RandomGenerator& generator,
                        WarningSink& warnings);

// The index that the generator value `randomValue` (0 to 32767) selects from
// the table that `prepared` was made from: what sampleFromDrawTable
// returns after drawing that value. Reports nothing, draws nothing.
inline int selectDrawIndex(const DrawTable& prepared, int randomValue) {
  return prepared.selected[gridPointOf(randomValue)];
}

// The chance that one draw from `table` selects `index`, over every value of
// the generator: what realisedPrTable gives for that entry.
double chanceOfDrawing(const DrawTable& table, int index);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_SAMPLER_H_
