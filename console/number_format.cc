// The one format of every double the program prints.
#include "console/number_format.h"

#include <cmath>
#include <cstdio>

namespace typosim {

// Pads the exponent of a "%g" text to at least three digits: the standard
// libraries disagree on two or three, and the program always shows three.
static std::string widenExponent(const std::string& text) {
  size_t mark = text.find('e');
  if (mark == std::string::npos) return text;
  std::string digits = text.substr(mark + 2);
  while (digits.size() < 3) digits.insert(0, "0");
  return text.substr(0, mark + 2) + digits;
}

std::string formatNumber(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return widenExponent(text);
}

}  // namespace typosim
