// The one format of every double the program prints, on the console and in
// files.
#ifndef TYPOSIM_CONSOLE_NUMBER_FORMAT_H_
#define TYPOSIM_CONSOLE_NUMBER_FORMAT_H_

#include <string>

namespace typosim {

// General notation with 6 significant digits, trailing zeros and point
// dropped, scientific below 1e-4 or from 1e6 on with a signed exponent of at
// least three digits (1e-005, 1e+006); "nan", "inf" and "-inf" otherwise.
std::string formatNumber(double value);

}  // namespace typosim

#endif  // TYPOSIM_CONSOLE_NUMBER_FORMAT_H_
