// Draws one index of a probability table with one draw of the generator.
#include "models/sampler.h"

#include <iostream>
#include <vector>

#include "console/number_format.h"
#include "models/probability_table.h"
#include "models/random_generator.h"

namespace {

// An entry that can be drawn: positive, or not a number.
bool isDrawable(double entry) { return !(entry <= 0.0); }

void reportUnsoundSum(double sum) {
  std::cout << "Something is wrong with a random sampleing" << std::endl;
  std::cout << "The sum of all probabilities in the table is " << formatNumber(sum) << std::endl;
}

std::vector<double> runningSums(const double* table, int size) {
  std::vector<double> cumulative(size);
  double running = 0.0;
  for (int i = 0; i < size; ++i) {
    running = running + table[i];
    cumulative[i] = running;
  }
  return cumulative;
}

// The index that the grid point r selects (see sampleFromPrTable), scanning
// from `first` on. What r selects never moves to an earlier index as r grows,
// so the index that a smaller r selected is a valid `first`; 0 always is.
int selectIndex(const double* table, const std::vector<double>& cumulative, double r,
                int first) {
  int size = static_cast<int>(cumulative.size());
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
  int values = randomValueCount / 1001 + (k < randomValueCount % 1001 ? 1 : 0);
  return values / static_cast<double>(randomValueCount);
}

}  // namespace

int sampleFromPrTable(const double* table, int size) {
  // The last running sum is the table's sum, added in index order.
  std::vector<double> cumulative = runningSums(table, size);
  double sum = cumulative[size - 1];
  if (isUnsoundSum(sum)) reportUnsoundSum(sum);
  int k = nextRandom() % 1001;
  double r = k / 1001.0;
  return selectIndex(table, cumulative, r, 0);
}

void realisedPrTable(const double* table, int size, double* realised) {
  std::vector<double> cumulative = runningSums(table, size);
  for (int i = 0; i < size; ++i) realised[i] = 0.0;
  int selected = 0;
  for (int k = 0; k < 1001; ++k) {
    selected = selectIndex(table, cumulative, k / 1001.0, selected);
    realised[selected] += gridPointChance(k);
  }
}
