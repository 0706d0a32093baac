// JSON text for the trace.
#include "typolab/json_text.h"

namespace typosim {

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

const char hexDigits[] = "0123456789abcdef";

void appendHexEscape(std::string& out, unsigned code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hexDigits[(code >> shift) & 15];
}

// Appends byte `c` escaped if JSON requires it; false when it is a plain
// byte to copy.
bool appendRequiredEscape(std::string& out, unsigned char c) {
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c >= 0x20) {
    return false;
  } else if (shortEscape(c) != 0) {
    out += '\\';
    out += shortEscape(c);
  } else {
    appendHexEscape(out, c);
  }
  return true;
}

}  // namespace

void appendJsonUtf8String(std::string& out, const char* text, std::size_t length) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  out += '"';
  bool afterHighEscape = false;
  for (std::size_t i = 0; i < length; ++i) {
    unsigned char c = bytes[i];
    bool surrogate = c == 0xed && i + 2 < length && bytes[i + 1] >= 0xa0 && bytes[i + 1] <= 0xbf &&
                     (bytes[i + 2] & 0xc0) == 0x80;
    // A low surrogate's bytes right after a high one's escape stay bytes:
    // as an escape the two would read back as one character.
    bool pairsWithEscape = surrogate && afterHighEscape && bytes[i + 1] >= 0xb0;
    afterHighEscape = false;
    if (surrogate && !pairsWithEscape) {
      appendHexEscape(out, 0xd000u | ((bytes[i + 1] & 0x3fu) << 6) | (bytes[i + 2] & 0x3fu));
      afterHighEscape = bytes[i + 1] < 0xb0;
      i += 2;
    } else if (!appendRequiredEscape(out, c)) {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

void appendJsonString(std::string& out, const char* text, std::size_t length) {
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

}  // namespace typosim
