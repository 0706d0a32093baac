// JSON text for the trace: strings escaped as the JSON grammar asks.
#ifndef TYPOSIM_TYPOLAB_JSON_TEXT_H_
#define TYPOSIM_TYPOLAB_JSON_TEXT_H_

#include <cstddef>
#include <string>

// Appends the `length` bytes of `text` as a JSON string, quotes included:
// '"' and '\' escaped with a backslash, control characters as \n, \t, \r, \b,
// \f or \u00XX, and every byte from 0x80 up as \u00XX (the byte read as
// Latin-1), so the result is plain ASCII whatever the bytes.
void appendJsonString(std::string& out, const char* text, std::size_t length);

#endif  // TYPOSIM_TYPOLAB_JSON_TEXT_H_
