// Finding the tokens that pass through untyped, in one pass over the text.
#include "typolab/kept_tokens.h"

#include <algorithm>
#include <cstring>

#include "typolab/ascii_letters.h"

namespace typosim {

namespace {

inline bool isDigit(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline bool isAlphanumeric(unsigned char c) { return isAsciiLetter(c) || isDigit(c); }
inline bool isSchemeByte(unsigned char c) {
  return isAlphanumeric(c) || c == '+' || c == '.' || c == '-';
}
// The bytes of a token's start: a scheme, "www." or an address's local part.
inline bool isTokenByte(unsigned char c) {
  return isAlphanumeric(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
inline bool isLabelByte(unsigned char c) { return isAlphanumeric(c) || c == '-'; }
inline bool isWhiteSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

// The text searched, and the next '>' found so far, so that a line of many
// '<' searches it once.
struct Scan {
  const unsigned char* begin;
  const unsigned char* end;
  const unsigned char* close = nullptr;  // the next '>' at or after `closeFrom`, or end
  const unsigned char* closeFrom = nullptr;
};

const unsigned char* nextClose(Scan& scan, const unsigned char* from) {
  if (scan.closeFrom == nullptr || from > scan.close) {
    const void* found = std::memchr(from, '>', static_cast<std::size_t>(scan.end - from));
    scan.close = found != nullptr ? static_cast<const unsigned char*>(found) : scan.end;
    scan.closeFrom = from;
  }
  return scan.close;
}

// The end of a tag that starts at `at` ('<'), or nullptr.
const unsigned char* tagEnd(Scan& scan, const unsigned char* at) {
  if (at + 1 >= scan.end) return nullptr;
  unsigned char next = at[1];
  if (!isAsciiLetter(next) && next != '/' && next != '!') return nullptr;
  const unsigned char* close = nextClose(scan, at + 1);
  return close < scan.end ? close + 1 : nullptr;
}

const unsigned char* nextWhiteSpace(const Scan& scan, const unsigned char* from) {
  while (from < scan.end && !isWhiteSpace(*from)) ++from;
  return from;
}

bool isScheme(const unsigned char* begin, const unsigned char* end) {
  if (begin == end || !isAsciiLetter(*begin)) return false;
  return std::all_of(begin, end, [](unsigned char c) { return isSchemeByte(c); });
}

bool startsWithWww(const unsigned char* begin, const unsigned char* end) {
  return end - begin >= 4 && (begin[0] | 0x20) == 'w' && (begin[1] | 0x20) == 'w' &&
         (begin[2] | 0x20) == 'w' && begin[3] == '.';
}

// The end of the domain of an address whose '@' is just before `from`, or
// nullptr when no two labels follow.
const unsigned char* domainEnd(const Scan& scan, const unsigned char* from) {
  int labels = 0;
  const unsigned char* end = nullptr;
  const unsigned char* p = from;
  for (;;) {
    const unsigned char* label = p;
    while (p < scan.end && isLabelByte(*p)) ++p;
    if (p == label) break;
    ++labels;
    end = p;
    if (p + 1 >= scan.end || *p != '.') break;
    ++p;
  }
  return labels >= 2 ? end : nullptr;
}

// The end of the URL or address that starts at `at`, where a token may
// start; else nullptr, with *runEnd set to the end of the token bytes from
// `at` (none of which may start one).
const unsigned char* urlOrAddressEnd(const Scan& scan, const unsigned char* at,
                                     const unsigned char** runEnd) {
  const unsigned char* run = at;
  while (run < scan.end && isTokenByte(*run)) ++run;
  *runEnd = run;
  if (scan.end - run >= 3 && std::memcmp(run, "://", 3) == 0 && isScheme(at, run)) {
    return nextWhiteSpace(scan, run);
  }
  if (run < scan.end && *run == '@') {
    const unsigned char* end = domainEnd(scan, run + 1);
    if (end != nullptr) return end;
  }
  if (startsWithWww(at, run)) return nextWhiteSpace(scan, run);
  return nullptr;
}

// Whether "www." stands in the text, in any case.
bool holdsWwwDot(const unsigned char* text, std::size_t length) {
  const unsigned char* end = text + length;
  const unsigned char* p = text + std::min<std::size_t>(length, 3);
  while (p < end) {
    const void* dot = std::memchr(p, '.', static_cast<std::size_t>(end - p));
    if (dot == nullptr) return false;
    p = static_cast<const unsigned char*>(dot);
    if (startsWithWww(p - 3, p + 1)) return true;
    ++p;
  }
  return false;
}

// Whether the text may hold a token: each needs ':', '@', '<' or "www.". A
// few scans of the whole text for single bytes cost less than one pass
// that looks at every byte.
bool mayHoldToken(const unsigned char* text, std::size_t length) {
  return std::memchr(text, ':', length) != nullptr || std::memchr(text, '@', length) != nullptr ||
         std::memchr(text, '<', length) != nullptr || holdsWwwDot(text, length);
}

void findUrlsMailsAndTags(const unsigned char* text, std::size_t length,
                          std::vector<TextSpan>* spans) {
  if (!mayHoldToken(text, length)) return;
  Scan scan{text, text + length};
  const unsigned char* p = text;
  while (p < scan.end) {
    const unsigned char* end = nullptr;
    if (*p == '<') {
      end = tagEnd(scan, p);
    } else if (isTokenByte(*p)) {
      const unsigned char* runEnd = nullptr;
      end = urlOrAddressEnd(scan, p, &runEnd);
      if (end == nullptr) {
        p = runEnd;
        continue;
      }
    }
    if (end == nullptr) {
      ++p;
      continue;
    }
    spans->push_back({static_cast<std::size_t>(p - text), static_cast<std::size_t>(end - text)});
    p = end;
  }
}

void findPatternMatches(const std::regex& pattern, const char* text, std::size_t length,
                        std::vector<TextSpan>* spans) {
  const char* end = text + length;
  for (std::cregex_iterator match(text, end, pattern), none; match != none; ++match) {
    if (match->length(0) == 0) continue;
    std::size_t begin = static_cast<std::size_t>(match->position(0));
    spans->push_back({begin, begin + static_cast<std::size_t>(match->length(0))});
  }
}

// Sorts the spans and merges those that overlap or touch.
void mergeSpans(std::vector<TextSpan>* spans) {
  std::sort(spans->begin(), spans->end(),
            [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
  std::size_t kept = 0;
  for (const TextSpan& span : *spans) {
    if (kept > 0 && span.begin <= (*spans)[kept - 1].end) {
      (*spans)[kept - 1].end = std::max((*spans)[kept - 1].end, span.end);
    } else {
      (*spans)[kept++] = span;
    }
  }
  spans->resize(kept);
}

}  // namespace

void findKeptTokens(const KeptTokens& kept, const char* text, std::size_t length,
                    std::vector<TextSpan>* spans) {
  spans->clear();
  if (kept.urlsMailsAndTags) {
    findUrlsMailsAndTags(reinterpret_cast<const unsigned char*>(text), length, spans);
  }
  if (kept.patterns.empty()) return;
  for (const std::regex& pattern : kept.patterns) findPatternMatches(pattern, text, length, spans);
  mergeSpans(spans);
}

}  // namespace typosim
