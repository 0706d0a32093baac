// Sums of probability tables and the test that a table is sound.
#ifndef TYPOSIM_MODELS_PROBABILITY_TABLE_H_
#define TYPOSIM_MODELS_PROBABILITY_TABLE_H_

namespace typosim {

// The entries 0 to size - 1 added in index order from 0.0.
double sumOfPrTable(const double* table, int size);

// Whether a table's sum lies strictly above 1.001 or strictly below 0.999; a
// sum on a bound, or one that is not a number, is sound.
inline bool isUnsoundSum(double sum) { return sum > 1.001 || sum < 0.999; }

}  // namespace typosim

#endif  // TYPOSIM_MODELS_PROBABILITY_TABLE_H_
