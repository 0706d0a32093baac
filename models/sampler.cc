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

// The running sums of a table, added in index order from 0.0; the last one
// is the table's sum. Kept on the stack for small tables.
class RunningSums {
 public:
  RunningSums(const double* table, int size) : size_(size) {
    if (size > smallTableSize) heap_.resize(size);
    double* sums = data();
    double running = 0.0;
    for (int i = 0; i < size; ++i) {
      running = running + table[i];
      sums[i] = running;
    }
  }
  const double* data() const { return heap_.empty() ? stack_ : heap_.data(); }
  double* data() { return heap_.empty() ? stack_ : heap_.data(); }
  int size() const { return size_; }
  double sum() const { return data()[size_ - 1]; }

 private:
  int size_;
  double stack_[smallTableSize];
  std::vector<double> heap_;
};

// The grid point r = k / 1001 of a draw k.
double gridPoint(int k) { return k / 1001.0; }

// The index that the grid point r selects (see sampleFromPrTable), scanning
// from `first` on. What r selects never moves to an earlier index as r grows,
// so the index that a smaller r selected is a valid `first`; 0 always is.
int selectIndex(const double* table, const RunningSums& cumulative, double r, int first) {
  int size = cumulative.size();
  const double* sums = cumulative.data();
  for (int i = first; i < size; ++i) {
    if (sums[i] >= r && isDrawable(table[i])) return i;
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
  RunningSums cumulative(table, size);
  if (isUnsoundSum(cumulative.sum())) reportUnsoundSum(cumulative.sum());
  return selectIndex(table, cumulative, gridPoint(drawGridPoint()), 0);
}

void realisedPrTable(const double* table, int size, double* realised) {
  RunningSums cumulative(table, size);
  for (int i = 0; i < size; ++i) realised[i] = 0.0;
  int selected = 0;
  for (int k = 0; k < gridPoints; ++k) {
    selected = selectIndex(table, cumulative, gridPoint(k), selected);
    realised[selected] += gridPointChance(k);
  }
}

void preparePrTable(const double* table, int size, PreparedPrTable* prepared) {
  RunningSums cumulative(table, size);
  prepared->sum = cumulative.sum();
  int selected = 0;
  for (int k = 0; k < gridPoints; ++k) {
    selected = selectIndex(table, cumulative, gridPoint(k), selected);
    prepared->selected[k] = static_cast<unsigned char>(selected);
  }
}

int sampleFromPreparedTable(const PreparedPrTable& prepared) {
  if (isUnsoundSum(prepared.sum)) reportUnsoundSum(prepared.sum);
  return prepared.selected[drawGridPoint()];
}
