// A double raised to an int power by repeated squaring.
#include "models/integer_power.h"

#include <cmath>

namespace typosim {

double integerPower(double x, int k) {
  // The magnitude is taken in unsigned arithmetic so that the most negative
  // int has one too.
  unsigned int m = k < 0 ? 0u - static_cast<unsigned int>(k) : static_cast<unsigned int>(k);
  double result = 1.0;
  double base = x;
  while (m != 0) {
    if (m & 1u) result = result * base;
    m >>= 1;
    if (m != 0) base = base * base;
  }
  return k < 0 ? 1.0 / result : result;
}

bool isNormalPower(double power) { return std::isnormal(power) && std::isnormal(1.0 / power); }

}  // namespace typosim
