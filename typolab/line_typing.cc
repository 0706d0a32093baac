// Typing the text of one line, word by word.
#include "typolab/line_typing.h"

#include "typolab/ascii_letters.h"
#include "typolab/json_text.h"
#include "typolab/line_key.h"
#include "typolab/number_text.h"

namespace typosim {

namespace {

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

// {"line":N,"copy":C,"word":"..","typed":"..","states":[..],"log_chance":X},
// with "dropped":[..] before "log_chance" when the typing dropped doubles.
void appendTraceLine(std::string& trace, const LineTyping& state, const char* word, int n,
                     const char* typed, int count, const TypingPath& path) {
  trace += "{\"line\":" + std::to_string(state.lineNumber) +
           ",\"copy\":" + std::to_string(state.copy) + ",\"word\":";
  appendJsonString(trace, word, static_cast<std::size_t>(n));
  trace += ",\"typed\":";
  appendJsonString(trace, typed, static_cast<std::size_t>(count));
  trace += ",\"states\":[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) trace += ',';
    trace += std::to_string(path.states[i]);
  }
  trace += ']';
  for (int k = 0; k < path.droppedCount; ++k) {
    trace += k == 0 ? ",\"dropped\":[" : ",";
    trace += std::to_string(path.dropped[k]);
    if (k + 1 == path.droppedCount) trace += ']';
  }
  trace += ",\"log_chance\":";
  appendNumberText(trace, path.logChance);
  trace += "}\n";
}

inline void flushIfFull(TypingSink& sink) {
  bool full = sink.text.size >= sink.flushAt ||
              (sink.trace != nullptr && sink.trace->size() >= sink.flushAt);
  if (full && sink.flush != nullptr) sink.flush(sink.context);
}

// Whether the word that `state` has come to is typed under `rules`; counts
// it.
inline bool wordChosen(const TypingRules& rules, LineTyping& state) {
  std::uint64_t index = state.wordIndex++;
  if (rules.wordThreshold >= kEveryWord) return true;
  return (wordDraw(state.key, index) >> 11) < rules.wordThreshold;
}

// Types one word of n letters (1 <= n <= maxWordLength) into the
// sink; a word the rate leaves is typed for its draws, then copied.
void typeWord(const TypingRules& rules, const char* word, int n, LineTyping& state,
              TypingSink& sink) {
  const TypingTables& tables = *rules.tables;
  bool chosen = wordChosen(rules, state);
  char lower[maxWordLength];
  int capitals = lowerWord(word, n, lower);
  char* typed = roomFor(sink.text, maxTypedLength);
  int count;
  if (sink.trace == nullptr || !chosen) {
    count = typeWordSilently(tables, lower, n, state.generator, typed);
    if (!chosen) {
      appendBytes(sink.text, word, static_cast<std::size_t>(n));
      flushIfFull(sink);
      return;
    }
    if (capitals > 0) applyCase(word, n, capitals, typed, count);
  } else {
    TypingPath path;
    count = typeWordSilentlyWithPath(tables, lower, n, state.generator, typed, &path);
    if (capitals > 0) applyCase(word, n, capitals, typed, count);
    appendTraceLine(*sink.trace, state, word, n, typed, count, path);
  }
  sink.text.size += static_cast<std::size_t>(count);
  flushIfFull(sink);
}

// Types [begin, end), in which no token is kept.
void typeWords(const TypingRules& rules, const char* begin, const char* end, bool continues,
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
    bool passes =
        (word == begin && state.inLongRun) || n > maxWordLength || (wordEnd == end && continues);
    if (passes) {
      appendBytes(sink.text, word, n);
      flushIfFull(sink);
      state.inLongRun = true;
    } else {
      typeWord(rules, word, static_cast<int>(n), state, sink);
      state.inLongRun = false;
    }
    p = wordEnd;
  }
}

}  // namespace

void typeLineText(const TypingRules& rules, const char* begin, const char* end, bool continues,
                  LineTyping& state, TypingSink& sink) {
  if (!keepsAnything(rules.kept)) {
    typeWords(rules, begin, end, continues, state, sink);
    return;
  }
  findKeptTokens(rules.kept, begin, static_cast<std::size_t>(end - begin), &sink.keptSpans);
  const char* p = begin;
  for (const TextSpan& span : sink.keptSpans) {
    typeWords(rules, p, begin + span.begin, false, state, sink);
    appendBytes(sink.text, begin + span.begin, span.end - span.begin);
    flushIfFull(sink);
    p = begin + span.end;
    state.inLongRun = p == end && isAsciiLetter(static_cast<unsigned char>(p[-1]));
  }
  typeWords(rules, p, end, continues, state, sink);
}

}  // namespace typosim
