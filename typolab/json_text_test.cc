// JSON strings for the trace: every byte comes out as valid JSON.
#include "typolab/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace typosim {

namespace {

TEST(JsonTextTest, EscapesWhatTheGrammarAsks) {
  const std::pair<std::string, std::string> cases[] = {
      {"typing", "\"typing\""},
      {"", "\"\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
      {std::string("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
      {"caf\xc3\xa9", "\"caf\\u00c3\\u00a9\""},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    appendJsonString(out, c.first.data(), c.first.size());
    EXPECT_EQ("x" + c.second, out);
  }
}

}  // namespace

}  // namespace typosim
