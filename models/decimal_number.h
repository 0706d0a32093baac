// Decimal numbers as the program's files hold them (parameters, layouts,
// lexicon counts): one reader, so that every file takes the same numbers.
#ifndef TYPOSIM_MODELS_DECIMAL_NUMBER_H_
#define TYPOSIM_MODELS_DECIMAL_NUMBER_H_

#include <string_view>

namespace typosim {

// What readDecimal made of a text.
enum class DecimalRead {
  kNumber,      // a double, possibly subnormal
  kUnderflow,   // a number too small for any double but 0: read as 0 of its sign
  kOverflow,    // a number beyond the largest double; *value untouched
  kNotDecimal,  // not of the form below; *value untouched
};

// Reads the whole of `text` as a decimal number: an optional sign, digits
// with an optional point (at least one digit in all), an optional exponent
// (e or E, an optional sign, digits). No blanks, no hexadecimal, no inf or
// nan; the same in every locale. The value is the nearest double.
DecimalRead readDecimal(std::string_view text, double* value);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_DECIMAL_NUMBER_H_
