// How score, fit and correct print a number: 17 significant digits, so the
// text reads back as the same double; "-inf" for a log-probability of 0.
#ifndef TYPOSIM_TYPOLAB_NUMBER_TEXT_H_
#define TYPOSIM_TYPOLAB_NUMBER_TEXT_H_

#include <string>

namespace typosim {

std::string numberText(double value);

// Appends numberText(value) to `text`.
void appendNumberText(std::string& text, double value);

// The fewest significant digits that read back as `value` ("1.0000001",
// "1e-310"), for a message that must show how a value differs from a bound.
std::string shortestNumberText(double value);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_NUMBER_TEXT_H_
