// Draws one index of a probability table with one draw of the generator.
#include "models/sampler.h"

#include <iostream>
#include <vector>

#include "console/number_format.h"
#include "models/probability_table.h"
#include "models/random_generator.h"

namespace {

// Tables up to this size keep their running sums on the stack.
const int smallTableSize = 128;

// An entry that can be drawn: positive, or not a number.
bool isDrawable(double entry) { return !(entry <= 0.0); }

void reportUnsoundSum(double sum) {
  std::cout << "Something is wrong with a random sampleing" << std::endl;
  std::cout << "The sum of all probabilities in the table is " << formatNumber(sum) << std::endl;
}

// Fills sums[0] to sums[size - 1] with the running sums of `table`, added in
// index order from 0.0; the last one is the table's sum.
void fillRunningSums(const double* table, int size, double* sums) {
  double running = 0.0;
  for (int i = 0; i < size; ++i) {
    running = running + table[i];
    sums[i] = running;
  }
}

// Room for the running sums of a table of `size` entries: `stackSums` when
// they fit there, else `heapSums`, sized to them.
double* runningSumsRoom(int size, double (&stackSums)[smallTableSize],
                        std::vector<double>& heapSums) {
  if (size <= smallTableSize) return stackSums;
  heapSums.resize(size);
  return heapSums.data();
}

// The grid point r = k / 1001 of a draw k.
double gridPoint(int k) { return k / 1001.0; }

// The index that the grid point r selects (see sampleFromPrTable), scanning
// from `first` on. What r selects never moves to an earlier index as r grows,
// so the index that a smaller r selected is a valid `first`; 0 always is.
int selectIndex(const double* table, const double* cumulative, int size, double r, int first) {
  for (int i = first; i < size; ++i) {
    if (cumulative[i] >= r && isDrawable(table[i])) return i;
  }
  for (int i = size - 1; i >= 0; --i) {
    if (isDrawable(table[i])) return i;
  }
  return size - 1;
}

// The chance that one draw lands on grid point k (0 <= k <= 1000): the share
// of the generator's values v with v % 1001 == k.
double gridPointChance(int k) {
  int values = randomValueCount / gridPoints + (k < randomValueCount % gridPoints ? 1 : 0);
  return values / static_cast<double>(randomValueCount);
}

// One draw of the generator: a grid point index k from 0 to 1000.
int drawGridPoint() { return nextRandom() % gridPoints; }

}  // namespace

int sampleFromPrTable(const double* table, int size) {
  double stackSums[smallTableSize];
  std::vector<double> heapSums;
  double* cumulative = runningSumsRoom(size, stackSums, heapSums);
  fillRunningSums(table, size, cumulative);
  double sum = cumulative[size - 1];
  if (isUnsoundSum(sum)) reportUnsoundSum(sum);
  return selectIndex(table, cumulative, size, gridPoint(drawGridPoint()), 0);
}

void realisedPrTable(const double* table, int size, double* realised) {
  double stackSums[smallTableSize];
  std::vector<double> heapSums;
  double* cumulative = runningSumsRoom(size, stackSums, heapSums);
  fillRunningSums(table, size, cumulative);
  for (int i = 0; i < size; ++i) realised[i] = 0.0;
  int selected = 0;
  for (int k = 0; k < gridPoints; ++k) {
    selected = selectIndex(table, cumulative, size, gridPoint(k), selected);
    realised[selected] += gridPointChance(k);
  }
}

void preparePrTable(const double* table, int size, PreparedPrTable* prepared) {
  double cumulative[maxPreparedSize];
  fillRunningSums(table, size, cumulative);
  prepared->sum = cumulative[size - 1];
  int selected = 0;
  for (int k = 0; k < gridPoints; ++k) {
    selected = selectIndex(table, cumulative, size, gridPoint(k), selected);
    prepared->selected[k] = static_cast<unsigned char>(selected);
  }
}

int sampleFromPreparedTable(const PreparedPrTable& prepared) {
  if (isUnsoundSum(prepared.sum)) reportUnsoundSum(prepared.sum);
  return prepared.selected[drawGridPoint()];
}
