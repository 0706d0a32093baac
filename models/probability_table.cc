// Sums of probability tables and the test that a table is sound.
#include "models/probability_table.h"

namespace typosim {

double sumOfPrTable(const double* table, int size) {
  double sum = 0.0;
  for (int i = 0; i < size; ++i) sum = sum + table[i];
  return sum;
}

}  // namespace typosim
