// JSON text for the trace.
#include "typolab/json_text.h"

namespace {

// The short escape of a control character, or 0 when it has none.
char shortEscape(unsigned char c) {
  switch (c) {
    case '\n':
      return 'n';
    case '\t':
      return 't';
    case '\r':
      return 'r';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    default:
      return 0;
  }
}

}  // namespace

void appendJsonString(std::string& out, const char* text, std::size_t length) {
  static const char hexDigits[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (shortEscape(c) != 0) {
      out += '\\';
      out += shortEscape(c);
    } else {
      out += "\\u00";
      out += hexDigits[c >> 4];
      out += hexDigits[c & 15];
    }
  }
  out += '"';
}
