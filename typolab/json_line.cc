// Checking a JSON object line without recursion, so that no nesting depth
// can exhaust the stack.
#include "typolab/json_line.h"

#include <cstring>
#include <vector>

namespace typosim {

namespace {

// Checks that a line is one JSON object, finds a string value among its top-level members and
// decodes such a string. The skip functions move a shared Cursor past one piece of the grammar,
// and when one returns false its caller gives up on the line. findJsonStringValue walks the
// top-level members itself and leaves their values to skipValue, which keeps the open brackets in
// a vector. decodeJsonString does not check again: it relies on skipString having accepted the
// literal.
struct Cursor {
  const char* p;
  const char* end;
};

inline void skipWhiteSpace(Cursor& c) {
  while (c.p < c.end && (*c.p == ' ' || *c.p == '\t' || *c.p == '\n' || *c.p == '\r')) ++c.p;
}

inline bool take(Cursor& c, char wanted) {
  if (c.p < c.end && *c.p == wanted) {
    ++c.p;
    return true;
  }
  return false;
}

inline int hexValue(char h) {
  if (h >= '0' && h <= '9') return h - '0';
  // Setting bit 0x20 turns 'A' to 'F' into 'a' to 'f': 'B' (0x42) becomes 0x62 and gives 11.
  if ((h | 0x20) >= 'a' && (h | 0x20) <= 'f') return (h | 0x20) - 'a' + 10;
  return -1;
}

// Four hex digits at `p` as a number, or -1.
int hexQuad(const char* p) {
  // The caller makes sure that four bytes are there. "00e9" runs through 0, 0, 14 and 14 * 16 + 9
  // = 233.
  int value = 0;
  for (int i = 0; i < 4; ++i) {
    int digit = hexValue(p[i]);
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Skips a string literal at the cursor.
bool skipString(Cursor& c) {
  if (!take(c, '"')) return false;
  while (c.p < c.end) {
    unsigned char b = static_cast<unsigned char>(*c.p);
    if (b == '"') {
      ++c.p;
      return true;
    }
    // JSON allows no raw control character in a string. The byte is unsigned, so those from 0x80
    // up pass.
    if (b < 0x20) return false;
    if (b != '\\') {
      ++c.p;
      continue;
    }
    if (c.end - c.p < 2) return false;
    // strchr also finds the zero that ends its list, so a zero byte after the backslash needs its
    // own test below.
    char e = c.p[1];
    if (e == 'u') {
      // The length is tested first, so that hexQuad never reads past the end of the line.
      if (c.end - c.p < 6 || hexQuad(c.p + 2) < 0) return false;
      c.p += 6;
    } else if (std::strchr("\"\\/bfnrt", e) != nullptr && e != '\0') {
      c.p += 2;
    } else {
      return false;
    }
  }
  return false;
}

inline bool isDigit(char d) { return d >= '0' && d <= '9'; }

bool skipDigits(Cursor& c) {
  const char* start = c.p;
  while (c.p < c.end && isDigit(*c.p)) ++c.p;
  return c.p > start;
}

bool skipNumber(Cursor& c) {
  take(c, '-');
  // After the zero of "01" the cursor stops at the 1, where the caller finds neither a comma nor a
  // closing bracket and refuses the line.
  if (take(c, '0')) {
    // no more digits may follow a leading zero
  } else if (!skipDigits(c)) {
    return false;
  }
  if (take(c, '.') && !skipDigits(c)) return false;
  if (c.p < c.end && (*c.p == 'e' || *c.p == 'E')) {
    ++c.p;
    if (!take(c, '+')) take(c, '-');
    if (!skipDigits(c)) return false;
  }
  return true;
}

bool skipWord(Cursor& c, const char* word) {
  std::size_t n = std::strlen(word);
  // A longer word such as "truex" passes here; the caller then refuses the x.
  if (static_cast<std::size_t>(c.end - c.p) < n || std::memcmp(c.p, word, n) != 0) return false;
  c.p += n;
  return true;
}

// Skips a member's key and its colon.
bool skipKey(Cursor& c) {
  skipWhiteSpace(c);
  if (!skipString(c)) return false;
  skipWhiteSpace(c);
  return take(c, ':');
}

// Skips a value that is not an array or object.
bool skipScalar(Cursor& c) {
  if (c.p >= c.end) return false;
  switch (*c.p) {
    case '"':
      return skipString(c);
    case 't':
      return skipWord(c, "true");
    case 'f':
      return skipWord(c, "false");
    case 'n':
      return skipWord(c, "null");
    default:
      return skipNumber(c);
  }
}

// After a value inside the open containers: closes what ends and moves to
// the next value; sets *done when the outermost one has closed.
bool afterValue(Cursor& c, std::vector<char>& open, bool* done) {
  // Each turn closes one container: after the 1 in [[1]] two turns pop both brackets and the third
  // finds none open.
  for (;;) {
    if (open.empty()) {
      *done = true;
      return true;
    }
    skipWhiteSpace(c);
    // In an object the next key and colon are passed here, so that skipValue resumes at a value in
    // either case. A comma before a closing bracket fails, as no key or value starts there.
    if (take(c, ',')) return open.back() == '[' || skipKey(c);
    if (!take(c, open.back() == '{' ? '}' : ']')) return false;
    open.pop_back();
  }
}

// Skips one JSON value at the cursor, however deeply nested.
bool skipValue(Cursor& c) {
  std::vector<char> open;
  for (;;) {
    skipWhiteSpace(c);
    if (take(c, '{')) {
      skipWhiteSpace(c);
      // An empty container is already a whole value, so it is not pushed and goes straight on to
      // afterValue.
      if (!take(c, '}')) {
        open.push_back('{');
        if (!skipKey(c)) return false;
        continue;
      }
    } else if (take(c, '[')) {
      skipWhiteSpace(c);
      if (!take(c, ']')) {
        open.push_back('[');
        continue;
      }
    } else if (!skipScalar(c)) {
      return false;
    }
    bool done = false;
    if (!afterValue(c, open, &done)) return false;
    if (done) return true;
  }
}

void appendUtf8(std::string& out, unsigned code) {
  // The size of the code chooses one to four bytes: 0xe9 takes two, 0xc3 and 0xa9.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xe0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (code & 0x3f));
  }
}

char unescaped(char e) {
  switch (e) {
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return e;  // '"', '\\' and '/'
  }
}

// Whether the string literal is `key`, compared as it decodes.
bool keyMatches(const char* literal, std::size_t length, const std::string& key) {
  // Without a backslash the bytes between the quotes are the decoded key, so they are compared in
  // place and no string is built.
  if (std::memchr(literal, '\\', length) == nullptr) {
    return length - 2 == key.size() && std::memcmp(literal + 1, key.data(), key.size()) == 0;
  }
  std::string decoded;
  decodeJsonString(literal, length, &decoded);
  return decoded == key;
}

}  // namespace

JsonLineKind findJsonStringValue(const char* line, std::size_t length, const std::string& key,
                                 TextSpan* value) {
  Cursor c{line, line + length};
  skipWhiteSpace(c);
  if (!take(c, '{')) return JsonLineKind::kNotAnObject;
  bool found = false;
  bool isString = false;
  skipWhiteSpace(c);
  if (!take(c, '}')) {
    for (;;) {
      skipWhiteSpace(c);
      const char* keyStart = c.p;
      if (!skipString(c)) return JsonLineKind::kNotAnObject;
      bool matches = keyMatches(keyStart, static_cast<std::size_t>(c.p - keyStart), key);
      skipWhiteSpace(c);
      if (!take(c, ':')) return JsonLineKind::kNotAnObject;
      skipWhiteSpace(c);
      const char* valueStart = c.p;
      if (!skipValue(c)) return JsonLineKind::kNotAnObject;
      // The walk goes on after a match, both to check the rest and because a later duplicate
      // replaces this one. For the key a, {"a":"x","a":1} ends as kNoStringValue with *value
      // already set, so the span counts only for kStringValue.
      if (matches) {
        found = true;
        isString = *valueStart == '"';
        value->begin = static_cast<std::size_t>(valueStart - line);
        value->end = static_cast<std::size_t>(c.p - line);
      }
      skipWhiteSpace(c);
      if (take(c, '}')) break;
      if (!take(c, ',')) return JsonLineKind::kNotAnObject;
    }
  }
  skipWhiteSpace(c);
  if (c.p != c.end) return JsonLineKind::kNotAnObject;
  return found && isString ? JsonLineKind::kStringValue : JsonLineKind::kNoStringValue;
}

void decodeJsonString(const char* literal, std::size_t length, std::string* decoded) {
  std::string& out = *decoded;
  // The result is emptied before the literal is read, so the literal must not lie inside *decoded.
  out.clear();
  const char* p = literal + 1;
  const char* end = literal + length - 1;
  while (p < end) {
    const void* escape = std::memchr(p, '\\', static_cast<std::size_t>(end - p));
    const char* plainEnd = escape != nullptr ? static_cast<const char*>(escape) : end;
    out.append(p, plainEnd);
    p = plainEnd;
    if (p == end) break;
    if (p[1] != 'u') {
      out += unescaped(p[1]);
      p += 2;
      continue;
    }
    unsigned code = static_cast<unsigned>(hexQuad(p + 2));
    p += 6;
    if (code >= 0xd800 && code < 0xdc00 && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
      int low = hexQuad(p + 2);
      if (low >= 0xdc00 && low < 0xe000) {
        code = 0x10000 + ((code - 0xd800) << 10) + (static_cast<unsigned>(low) - 0xdc00);
        p += 6;
      }
    }
    appendUtf8(out, code);
  }
}

}  // namespace typosim
