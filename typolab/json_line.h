// A line that holds one JSON object: checking it, finding the string value of
// one of its top-level keys, and decoding that string.
#ifndef TYPOSIM_TYPOLAB_JSON_LINE_H_
#define TYPOSIM_TYPOLAB_JSON_LINE_H_

#include <cstddef>
#include <string>

#include "typolab/kept_tokens.h"

namespace typosim {

enum class JsonLineKind {
  kNotAnObject,    // not one JSON object (white space around it allowed)
  kNoStringValue,  // an object without the key, or whose value there is not a string
  kStringValue,    // an object with a string value for the key
};

// Reads the `length` bytes of `line` as one JSON object (RFC 8259; bytes
// from 0x80 up are taken as they are) and finds the value of the top-level
// key `key` (compared after decoding). Where the key stands more than once,
// the last one counts, as most JSON readers take it. For kStringValue sets
// *value to the value's bytes, quotes included.
JsonLineKind findJsonStringValue(const char* line, std::size_t length, const std::string& key,
                                 TextSpan* value);

// Sets *decoded to the bytes a JSON string literal stands for (`literal`
// quotes included, already checked): UTF-8, a lone surrogate escape as the three bytes it
// would have were it a character (which appendJsonUtf8String writes back as
// the same escape).
void decodeJsonString(const char* literal, std::size_t length, std::string* decoded);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_JSON_LINE_H_
