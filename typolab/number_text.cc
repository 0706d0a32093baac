// Numbers as the batch outputs print them.
#include "typolab/number_text.h"

#include <cstdio>

std::string numberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}
