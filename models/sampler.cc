// Draws one index of a probability table with one draw of the generator.
#include "models/sampler.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "models/probability_table.h"

namespace typosim {

namespace {

// An entry that can be drawn: positive, or not a number.
bool isDrawable(double entry) { return !(entry <= 0.0); }

void reportUnsoundSum(double sum, WarningSink& warnings) {
  warnings.warn("Something is wrong with a random sampleing");
  warnings.warn("The sum of all probabilities in the table is " + std::string(formatNumber(sum)));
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

// The grid point r = k / 1001 of a draw k.
double gridPoint(int k) { return k / static_cast<double>(gridPoints); }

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

// The chance that one draw lands on a grid point from k to last: the share
// of the generator's values v with k <= v % 1001 <= last.
double chanceOfGridPoints(int k, int last) {
  int points = last - k + 1;
  int pointsWithOneMore = std::max(0, std::min(last, randomValueCount % gridPoints - 1) - k + 1);
  int values = points * (randomValueCount / gridPoints) + pointsWithOneMore;
  return values / static_cast<double>(randomValueCount);
}

// The last grid point from k on that selects `selected`, the index that k
// selects (a binary search: what a grid point selects never moves back).
int lastGridPointSelecting(const double* table, const double* cumulative, int size, int selected,
                           int k) {
  int low = k;
  int high = gridPoints - 1;
  while (low < high) {
    int middle = (low + high + 1) / 2;
    if (selectIndex(table, cumulative, size, gridPoint(middle), selected) == selected) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

// One draw of the generator: a grid point index k from 0 to 1000.
int drawGridPoint(RandomGenerator& generator) { return nextRandom(generator) % gridPoints; }

}  // namespace

int sampleFromPrTable(const double* table, int size, RandomGenerator& generator,
                      WarningSink& warnings) {
  std::vector<double> cumulative(size);
  return sampleWithRunningSums(table, size, cumulative.data(), generator, warnings);
}

int sampleWithRunningSums(const double* table, int size, double* runningSums,
                          RandomGenerator& generator, WarningSink& warnings) {
  fillRunningSums(table, size, runningSums);
  double sum = runningSums[size - 1];
  if (isUnsoundSum(sum)) reportUnsoundSum(sum, warnings);
  return selectIndex(table, runningSums, size, gridPoint(drawGridPoint(generator)), 0);
}

void realisedPrTable(const double* table, int size, double* realised) {
  std::vector<double> runningSums(size);
  fillRunningSums(table, size, runningSums.data());
  const double* cumulative = runningSums.data();
  for (int i = 0; i < size; ++i) realised[i] = 0.0;
  int selected = 0;
  for (int k = 0; k < gridPoints;) {
    selected = selectIndex(table, cumulative, size, gridPoint(k), selected);
    int last = lastGridPointSelecting(table, cumulative, size, selected, k);
    realised[selected] += chanceOfGridPoints(k, last);
    k = last + 1;
  }
}

void prepareDrawTable(const double* table, int size, DrawTable* prepared) {
  double cumulative[maxDrawTableSize];
  fillRunningSums(table, size, cumulative);
  prepared->sum = cumulative[size - 1];
  int selected = 0;
  for (int k = 0; k < gridPoints; ++k) {
    selected = selectIndex(table, cumulative, size, gridPoint(k), selected);
    prepared->selected[k] = static_cast<unsigned char>(selected);
  }
}

int sampleFromDrawTable(const DrawTable& prepared, RandomGenerator& generator,
                        WarningSink& warnings) {
  if (isUnsoundSum(prepared.sum)) reportUnsoundSum(prepared.sum, warnings);
  return selectDrawIndex(prepared, nextRandom(generator));
}

double chanceOfDrawing(const DrawTable& table, int index) {
  // What a grid point selects never moves back as the point grows, so the
  // points selecting `index` form one range.
  const unsigned char* begin = table.selected;
  const unsigned char* end = table.selected + gridPoints;
  auto range = std::equal_range(begin, end, static_cast<unsigned char>(index));
  int first = static_cast<int>(range.first - begin);
  int last = static_cast<int>(range.second - begin);
  // Grid points below randomValueCount % gridPoints come from one value more.
  int heavy = randomValueCount % gridPoints;
  int values =
      (last - first) * (randomValueCount / gridPoints) + std::max(0, std::min(last, heavy) - first);
  return values / static_cast<double>(randomValueCount);
}

}  // namespace typosim
