// Typing the text of one line: every run of ASCII letters typed through the
// model with its case carried over, every other byte kept.
//
// Words: a maximal run of 'a'-'z' and 'A'-'Z' is typed in lower case; a run
// of more than maxWordLength letters passes through unchanged. Case:
// a run whose letters are all capitals is typed in capitals; otherwise
// letter i of the typing takes the case of letter i of the run, and lower
// case beyond its end.
#ifndef TYPOSIM_TYPOLAB_LINE_TYPING_H_
#define TYPOSIM_TYPOLAB_LINE_TYPING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "models/random_generator.h"
#include "simulation/silent_typing.h"
#include "typolab/byte_buffer.h"
#include "typolab/kept_tokens.h"

namespace typosim {

// The word threshold that types every word, with no draw.
constexpr std::uint64_t kEveryWord = std::uint64_t{1} << 53;

// How lines are typed: the tables, the share of words typed, and the tokens
// that pass through.
struct TypingRules {
  const TypingTables* tables = nullptr;
  // Word i of a line is typed when the top 53 bits of its wordDraw are below
  // this (floor of the word rate times 2^53); the others are copied, though
  // typed all the same for the draws of the words after them. kEveryWord
  // draws nothing.
  std::uint64_t wordThreshold = kEveryWord;
  KeptTokens kept;
};

// Where the typing of one line stands, carried from one piece of a long line
// to the next.
struct LineTyping {
  RandomGenerator generator;
  bool inLongRun = false;        // the text so far ends inside a run passed through
  std::uint64_t lineNumber = 0;  // for the trace: the line's number in the run
  std::uint64_t copy = 1;        // for the trace: the copy, from 1
  std::uint64_t key = 0;         // the copy's key, for the word rate's draws
  std::uint64_t wordIndex = 0;   // the words typed or drawn for so far
};

// The room beyond the bytes of the text and maxTypedLength that
// typeLineText asks of its text buffer: blocks of 8 bytes are copied whole,
// and a newline may follow the text.
constexpr std::size_t kLineTypingSlack = 16;

// Where typed text goes. When `trace` is not null, every typed word also
// adds one JSON line to it. After each word typed, after each kept token
// and at the end of the text typed, once text.size or the trace's size
// reaches `flushAt`, `flush(context)` is called, which empties the buffers;
// between those, text grows by at most the bytes passed through.
struct TypingSink {
  ByteBuffer text;
  std::string* trace = nullptr;
  std::size_t flushAt = static_cast<std::size_t>(-1);
  void (*flush)(void* context) = nullptr;
  void* context = nullptr;
  std::vector<TextSpan> keptSpans;  // scratch space for the kept tokens
};

// Types the bytes `begin` to `end` of a line (no newline among them) into
// sink.text by `rules`, going on from `state`. `continues` says that the
// line goes on after `end`: a run of letters that reaches `end` then passes
// through (the caller cuts a piece before a run of at most
// maxWordLength letters, so such a run is longer) and so does the
// start of the next piece. Kept tokens are found within these bytes alone.
void typeLineText(const TypingRules& rules, const char* begin, const char* end, bool continues,
                  LineTyping& state, TypingSink& sink);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LINE_TYPING_H_
