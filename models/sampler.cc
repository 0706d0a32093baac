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

// The index that the grid point r selects (see sampleFromPrTable).
int selectIndex(const double* table, const std::vector<double>& cumulative, double r) {
  int size = static_cast<int>(cumulative.size());
  for (int i = 0; i < size; ++i) {
    if (cumulative[i] >= r && isDrawable(table[i])) return i;
  }
  for (int i = size - 1; i >= 0; --i) {
    if (isDrawable(table[i])) return i;
  }
  return size - 1;
}

}  // namespace

int sampleFromPrTable(const double* table, int size) {
  // The last running sum is the table's sum, added in index order.
  std::vector<double> cumulative = runningSums(table, size);
  double sum = cumulative[size - 1];
  if (isUnsoundSum(sum)) reportUnsoundSum(sum);
  int k = nextRandom() % 1001;
  double r = k / 1001.0;
  return selectIndex(table, cumulative, r);
}
