// Typing the text of one line, word by word.
#include "typolab/line_typing.h"

#include <cstdio>

#include "typolab/json_text.h"

namespace {

inline bool isAsciiLetter(unsigned char c) {
  return static_cast<unsigned char>((c | 0x20) - 'a') < 26;
}
inline bool isCapital(char c) { return (c & 0x20) == 0; }

// The word's letters lowered into `lower`; returns how many are capitals.
inline int lowerWord(const char* word, int n, char* lower) {
  int capitals = 0;
  for (int i = 0; i < n; ++i) {
    lower[i] = static_cast<char>(word[i] | 0x20);
    capitals += isCapital(word[i]);
  }
  return capitals;
}

// Gives `typed` (count lower-case letters, in place) the case of `word`.
void applyCase(const char* word, int n, int capitals, char* typed, int count) {
  if (capitals == n) {
    for (int i = 0; i < count; ++i) typed[i] = static_cast<char>(typed[i] & ~0x20);
    return;
  }
  for (int i = 0; i < count && i < n; ++i) {
    if (isCapital(word[i])) typed[i] = static_cast<char>(typed[i] & ~0x20);
  }
}

// {"line":N,"copy":C,"word":"..","typed":"..","states":[..],"log_chance":X}
void appendTraceLine(std::string& trace, const LineTyping& state, const char* word, int n,
                     const char* typed, int count, const int* states, double logChance) {
  trace += "{\"line\":" + std::to_string(state.lineNumber) +
           ",\"copy\":" + std::to_string(state.copy) + ",\"word\":";
  appendJsonString(trace, word, static_cast<std::size_t>(n));
  trace += ",\"typed\":";
  appendJsonString(trace, typed, static_cast<std::size_t>(count));
  trace += ",\"states\":[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) trace += ',';
    trace += std::to_string(states[i]);
  }
  char number[40];
  std::snprintf(number, sizeof number, "%.17g", logChance);
  trace += "],\"log_chance\":";
  trace += number;
  trace += "}\n";
}

inline void flushIfFull(TypingSink& sink) {
  if (sink.text.size >= sink.flushAt && sink.flush != nullptr) sink.flush(sink.context);
}

// Types one word of n letters (1 <= n <= maxPreparedWordLength) into the sink.
void typeWord(const PreparedTyping& tables, const char* word, int n, LineTyping& state,
              TypingSink& sink) {
  char lower[maxPreparedWordLength];
  int capitals = lowerWord(word, n, lower);
  char* typed = roomFor(sink.text, maxTypedLength);
  int count;
  if (sink.trace == nullptr) {
    count = typePreparedWord(tables, lower, n, state.generator, typed);
    if (capitals > 0) applyCase(word, n, capitals, typed, count);
  } else {
    int states[maxTypedLength];
    double logChance = 0;
    count = typePreparedWordWithPath(tables, lower, n, state.generator, typed, states, &logChance);
    if (capitals > 0) applyCase(word, n, capitals, typed, count);
    appendTraceLine(*sink.trace, state, word, n, typed, count, states, logChance);
  }
  sink.text.size += static_cast<std::size_t>(count);
  flushIfFull(sink);
}

}  // namespace

void typeLineText(const PreparedTyping& tables, const char* begin, const char* end, bool continues,
                  LineTyping& state, TypingSink& sink) {
  const char* p = begin;
  while (p < end) {
    const char* word = p;
    while (word < end && !isAsciiLetter(static_cast<unsigned char>(*word))) ++word;
    if (word > p) {
      appendBytes(sink.text, p, static_cast<std::size_t>(word - p));
      flushIfFull(sink);
      state.inLongRun = false;
    }
    if (word == end) break;
    const char* wordEnd = word;
    while (wordEnd < end && isAsciiLetter(static_cast<unsigned char>(*wordEnd))) ++wordEnd;
    std::size_t n = static_cast<std::size_t>(wordEnd - word);
    bool passes = (word == begin && state.inLongRun) || n > maxPreparedWordLength ||
                  (wordEnd == end && continues);
    if (passes) {
      appendBytes(sink.text, word, n);
      flushIfFull(sink);
      state.inLongRun = true;
    } else {
      typeWord(tables, word, static_cast<int>(n), state, sink);
      state.inLongRun = false;
    }
    p = wordEnd;
  }
}
