// Draws one index of a probability table with one draw of the generator.
#include "models/sampler.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "app/number_format.h"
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
int selectIndex(const double* table, const std::vector<double>& cumulative, double r, int first) {
  int size = static_cast<int>(cumulative.size());
  for (int i = first; i < size; ++i) {
    if (cumulative[i] >= r && isDrawable(table[i])) return i;
  }
  for (int i = size - 1; i >= 0; --i) {
    if (isDrawable(table[i])) return i;
  }
  return size - 1;
}

// The chance that one draw lands on a grid point from k to last: the share
// of the generator's values v with k <= v % 1001 <= last.
double chanceOfGridPoints(int k, int last) {
  int points = last - k + 1;
  int pointsWithOneMore = std::max(0, std::min(last, randomValueCount % 1001 - 1) - k + 1);
  int values = points * (randomValueCount / 1001) + pointsWithOneMore;
  return values / static_cast<double>(randomValueCount);
}

// The last grid point from k on that selects `selected`, the index that k
// selects (a binary search: what a grid point selects never moves back).
int lastGridPointSelecting(const double* table, const std::vector<double>& cumulative, int selected,
                           int k) {
  int low = k;
  int high = 1000;
  while (low < high) {
    int middle = (low + high + 1) / 2;
    if (selectIndex(table, cumulative, middle / 1001.0, selected) == selected) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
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
  for (int k = 0; k <= 1000;) {
    selected = selectIndex(table, cumulative, k / 1001.0, selected);
    int last = lastGridPointSelecting(table, cumulative, selected, k);
    realised[selected] += chanceOfGridPoints(k, last);
    k = last + 1;
  }
}
