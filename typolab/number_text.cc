// Numbers as the batch outputs print them.
#include "typolab/number_text.h"

#include <charconv>
#include <cstdio>

namespace typosim {

void appendNumberText(std::string& text, double value) {
  char number[40];
  // The longest finite text has 24 characters, as in "-1.7976931348623157e+308", so it fits. The
  // length leaves out the closing null.
  int length = std::snprintf(number, sizeof number, "%.17g", value);
  text.append(number, static_cast<std::size_t>(length));
}

std::string numberText(double value) {
  std::string text;
  appendNumberText(text, value);
  return text;
}

std::string shortestNumberText(double value) {
  char text[40];
  std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no closing null, so result.ptr marks the end. 0.1 gives "0.1" here, but
  // "0.10000000000000001" from numberText.
  return std::string(text, result.ptr);
}

}  // namespace typosim
