// A double raised to an int power by repeated squaring.
#ifndef TYPOSIM_MODELS_INTEGER_POWER_H_
#define TYPOSIM_MODELS_INTEGER_POWER_H_

namespace typosim {

// x to the power k: repeated squaring of |k| in double precision, then the
// reciprocal when k < 0; 1 when k = 0. Every model weight is formed with it.
double integerPower(double x, int k);

// Whether `power`, a negative power that integerPower gave, was formed
// without overflow or underflow: it and its reciprocal (the positive power
// that the squaring built) are normal numbers.
bool isNormalPower(double power);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_INTEGER_POWER_H_
