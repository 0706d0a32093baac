// JSON text for the trace: strings escaped as the JSON grammar asks.
#ifndef TYPOSIM_TYPOLAB_JSON_TEXT_H_
#define TYPOSIM_TYPOLAB_JSON_TEXT_H_

#include <cstddef>
#include <string>

namespace typosim {

// Appends the `length` bytes of `text` as a JSON string, quotes included:
// '"' and '\' escaped with a backslash, control characters as \n, \t, \r, \b,
// \f or \u00XX, and every byte from 0x80 up as \u00XX (the byte read as
// Latin-1), so the result is plain ASCII whatever the bytes.
void appendJsonString(std::string& out, const char* text, std::size_t length);

// Appends the `length` bytes of `text` as a JSON string, quotes included,
// escaping only what JSON requires: '"' and '\' with a backslash, control
// characters as above; every other byte as it is (UTF-8 stays UTF-8), but
// for the three bytes that a lone surrogate escape decodes to (0xED, 0xA0
// to 0xBF, then one more), which go back to that escape.
void appendJsonUtf8String(std::string& out, const char* text, std::size_t length);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_JSON_TEXT_H_
