// A double raised to an int power by repeated squaring.
#ifndef TYPOSIM_MODELS_INTEGER_POWER_H_
#define TYPOSIM_MODELS_INTEGER_POWER_H_

// x to the power k: repeated squaring of |k| in double precision, then the
// reciprocal when k < 0; 1 when k = 0. Every model weight is formed with it.
double integerPower(double x, int k);

#endif  // TYPOSIM_MODELS_INTEGER_POWER_H_
