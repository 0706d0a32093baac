// Numbers as the batch outputs print them.
#include "typolab/number_text.h"

#include <charconv>
#include <cstdio>

std::string numberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string shortestNumberText(double value) {
  char text[40];
  std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
