// Fuzzes the readers of typolab type's data-set options: arbitrary bytes as
// a JSON object line and as a line to find kept tokens in.
//
// A JSON line either is refused, or it is an object; where the key's value
// is a string, that string decoded and written back as JSON reads back to
// the same bytes when the line holds the written string in its place. The
// kept tokens lie in order within the text, apart from one another.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "typolab/json_line.h"
#include "typolab/json_text.h"
#include "typolab/kept_tokens.h"

namespace typosim {

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "json_line_fuzzer: invariant broken: %s\n", what);
  std::abort();
}

void checkJsonLine(const std::string& line) {
  TextSpan value{0, 0};
  JsonLineKind kind = findJsonStringValue(line.data(), line.size(), "text", &value);
  if (kind != JsonLineKind::kStringValue) return;
  if (value.begin >= value.end || value.end > line.size()) fail("a value outside the line");
  std::string decoded;
  decodeJsonString(line.data() + value.begin, value.end - value.begin, &decoded);
  std::string written;
  appendJsonUtf8String(written, decoded.data(), decoded.size());
  std::string rewritten = line.substr(0, value.begin) + written + line.substr(value.end);
  TextSpan again{0, 0};
  if (findJsonStringValue(rewritten.data(), rewritten.size(), "text", &again) !=
      JsonLineKind::kStringValue) {
    fail("the written string does not read back");
  }
  std::string redecoded;
  decodeJsonString(rewritten.data() + again.begin, again.end - again.begin, &redecoded);
  if (redecoded != decoded) fail("the written string decodes to other bytes");
}

void checkKeptTokens(const std::string& text) {
  KeptTokens kept;
  kept.urlsMailsAndTags = true;
  std::vector<TextSpan> spans;
  findKeptTokens(kept, text.data(), text.size(), &spans);
  std::size_t end = 0;
  for (const TextSpan& span : spans) {
    if (span.begin < end || span.end <= span.begin || span.end > text.size()) {
      fail("kept tokens out of order or outside the text");
    }
    end = span.end;
  }
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace typosim;
  std::string text(reinterpret_cast<const char*>(data), size);
  checkJsonLine(text);
  checkKeptTokens(text);
  return 0;
}
