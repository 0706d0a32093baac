// Reference facts of the models that tests compute expected values from,
// written out plainly rather than taken from the program.
#ifndef TYPOSIM_TESTING_MODEL_REFERENCE_H_
#define TYPOSIM_TESTING_MODEL_REFERENCE_H_

namespace typosim {

// The circular distance of two character codes on the 26-key ring: 0 to 13
// for two letters; codes more than 26 apart fold to a negative distance.
inline int ringDistance(int a, int b) {
  int d = a > b ? a - b : b - a;
  return d > 13 ? 26 - d : d;
}

}  // namespace typosim

#endif  // TYPOSIM_TESTING_MODEL_REFERENCE_H_
