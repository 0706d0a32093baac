// Typing the text of one line, word by word.
#include "typolab/line_typing.h"

#include <cstring>

#include "typolab/ascii_letters.h"
#include "typolab/byte_blocks.h"
#include "typolab/json_text.h"
#include "typolab/line_key.h"
#include "typolab/number_text.h"

namespace typosim {

namespace {

inline bool isCapital(char c) { return (c & 0x20) == 0; }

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

// Types one word of n letters (1 <= n <= maxWordLength), lowered into
// `lower` with `capitals` capitals among them, into the sink, with room for
// `after` more bytes left behind it; a word the rate leaves is typed for its
// draws, then copied.
void typeWord(const TypingRules& rules, const char* word, int n, const char* lower, int capitals,
              std::size_t after, LineTyping& state, TypingSink& sink) {
  const TypingTables& tables = *rules.tables;
  bool chosen = wordChosen(rules, state);
  char* typed = roomFor(sink.text, maxTypedLength + after);
  int count;
  if (sink.trace == nullptr || !chosen) {
    count = typeWordSilently(tables, lower, n, state.generator, typed);
    if (!chosen) {
      std::memcpy(typed, word, static_cast<std::size_t>(n));
      count = n;
    } else if (capitals > 0) {
      applyCase(word, n, capitals, typed, count);
    }
  } else {
    TypingPath path;
    count = typeWordSilentlyWithPath(tables, lower, n, state.generator, typed, &path);
    if (capitals > 0) applyCase(word, n, capitals, typed, count);
    appendTraceLine(*sink.trace, state, word, n, typed, count, path);
  }
  sink.text.size += static_cast<std::size_t>(count);
  flushIfFull(sink);
}

// Copies the bytes from `p` up to the first letter or `end` to `out`
// (which has room for 8 bytes past them), 8 at a time while 8 remain;
// returns where it stopped and moves `out` past the copy.
inline const char* copyUpToLetter(const char* p, const char* end, char*& out) {
  while (end - p >= 8) {
    std::memcpy(out, p, 8);
    int count = countBytesBefore(letterBits(loadBlock(p)));
    out += count;
    p += count;
    if (count < 8) return p;
  }
  for (; p < end && !isAsciiLetter(static_cast<unsigned char>(*p)); ++p) *out++ = *p;
  return p;
}

// Finds the end of the run of letters at `p`, 8 bytes at a time while 8
// remain; lowers its first maxWordLength letters into `lower` (room for
// maxWordLength + 8) and counts their capitals (all of them, for a run
// typed).
inline const char* scanLetters(const char* p, const char* end, char* lower, int* capitals) {
  const char* word = p;
  int counted = 0;
  while (end - p >= 8) {
    std::uint64_t block = loadBlock(p);
    std::uint64_t letters = letterBits(block);
    std::uint64_t ends = ~letters & kHighBits;
    int count = countBytesBefore(ends);
    if (p - word < maxWordLength) {
      storeBlock(block | (letters >> 2), lower + (p - word));
      counted += countHighBits(letters & bytesBefore(ends) & (~block << 2));
    }
    p += count;
    if (count < 8) {
      *capitals = counted;
      return p;
    }
  }
  for (; p < end && isAsciiLetter(static_cast<unsigned char>(*p)); ++p) {
    if (p - word >= maxWordLength) continue;
    lower[p - word] = static_cast<char>(*p | 0x20);
    counted += isCapital(*p);
  }
  *capitals = counted;
  return p;
}

// Whether every word is typed plainly: every move plain, every word typed,
// no trace. Such a word is typed straight into the text (typePlainWord).
inline bool typesPlainly(const TypingRules& rules, const TypingSink& sink) {
  return rules.tables->movesPlainly() && rules.wordThreshold >= kEveryWord && sink.trace == nullptr;
}

// typeWord when typesPlainly: types the word at `out`, with room for
// `after` more bytes left behind it, and returns where its typing ends
// (`out` again after a flush).
inline char* typePlainWord(const TypingTables& tables, const char* word, int n, const char* lower,
                           int capitals, std::size_t after, char* out, LineTyping& state,
                           TypingSink& sink) {
  ByteBuffer& text = sink.text;
  std::size_t size = static_cast<std::size_t>(out - text.data.get());
  if (size + maxTypedLength + after > text.capacity) {
    text.size = size;
    out = roomFor(text, maxTypedLength + after);
  }
  ++state.wordIndex;
  int count = typeWordPlainly(tables, lower, n, state.generator, out);
  if (capitals > 0) applyCase(word, n, capitals, out, count);
  out += count;
  if (static_cast<std::size_t>(out - text.data.get()) >= sink.flushAt) {
    text.size = static_cast<std::size_t>(out - text.data.get());
    flushIfFull(sink);
    out = text.data.get() + text.size;
  }
  return out;
}

// Types [begin, end), in which no token is kept, in one pass: bytes that
// pass through are copied as they are scanned, and a run of letters is
// lowered as it is scanned. `kPlain`: typesPlainly holds, and each word is
// typed straight into the text (typePlainWord).
template <bool kPlain>
void typeWords(const TypingRules& rules, const char* begin, const char* end, bool continues,
               LineTyping& state, TypingSink& sink) {
  ByteBuffer& text = sink.text;
  char* out = roomFor(text, static_cast<std::size_t>(end - begin) + kLineTypingSlack);
  const char* p = begin;
  while (p < end) {
    if (!isAsciiLetter(static_cast<unsigned char>(*p))) {
      p = copyUpToLetter(p, end, out);
      state.inLongRun = false;
      if (p == end) break;
    }
    const char* word = p;
    char lower[maxWordLength + 8];
    int capitals = 0;
    p = scanLetters(word, end, lower, &capitals);
    std::size_t n = static_cast<std::size_t>(p - word);
    bool passes =
        (word == begin && state.inLongRun) || n > maxWordLength || (p == end && continues);
    state.inLongRun = passes;
    if (passes) {
      std::memcpy(out, word, n);
      out += n;
      continue;
    }
    std::size_t after = static_cast<std::size_t>(end - p) + kLineTypingSlack;
    if (kPlain) {
      out = typePlainWord(*rules.tables, word, static_cast<int>(n), lower, capitals, after, out,
                          state, sink);
      continue;
    }
    text.size = static_cast<std::size_t>(out - text.data.get());
    typeWord(rules, word, static_cast<int>(n), lower, capitals, after, state, sink);
    out = text.data.get() + text.size;
  }
  text.size = static_cast<std::size_t>(out - text.data.get());
}

void typeWords(const TypingRules& rules, const char* begin, const char* end, bool continues,
               LineTyping& state, TypingSink& sink) {
  if (typesPlainly(rules, sink)) {
    typeWords<true>(rules, begin, end, continues, state, sink);
  } else {
    typeWords<false>(rules, begin, end, continues, state, sink);
  }
}

}  // namespace

void typeLineText(const TypingRules& rules, const char* begin, const char* end, bool continues,
                  LineTyping& state, TypingSink& sink) {
  if (!keepsAnything(rules.kept)) {
    typeWords(rules, begin, end, continues, state, sink);
    flushIfFull(sink);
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
  flushIfFull(sink);
}

}  // namespace typosim
