// typolab's command lines and files at their edges, through the built
// program: numbers at the ends of double's range, hexadecimal, a byte order
// mark, leading zeros, options after the files, and messages that quote
// bytes a terminal would act on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/filter_run.h"
#include "testing/temp_folder.h"

namespace typosim {

namespace {

// `text` with every '@' replaced by `folder` and a slash.
std::string inFolder(const std::string& text, const std::string& folder) {
  std::string result;
  for (char c : text) result += c == '@' ? folder + "/" : std::string(1, c);
  return result;
}

std::vector<std::string> inFolder(const std::vector<std::string>& args, const std::string& folder) {
  std::vector<std::string> result;
  for (const std::string& arg : args) result.push_back(inFolder(arg, folder));
  return result;
}

// The US QWERTY layout file with the key of 'q' at (1e-400, 0): at (0, 0),
// where the built-in QWERTY has it.
std::string layoutWithATinyCoordinate() {
  std::string layout = readFile(std::string(TYPOSIM_LAYOUTS_FOLDER) + "/us-qwerty.layout");
  size_t q = layout.find("\nq ");
  EXPECT_NE(q, std::string::npos);
  return layout.substr(0, q + 1) + "q 1e-400 0\n" + layout.substr(layout.find('\n', q + 1) + 1);
}

struct Case {
  std::vector<std::string> args;
  // Either the run that gives the same standard output and error...
  std::vector<std::string> sameAs;
  // ...or what standard error holds, and the status.
  std::string errors = "";
  int status = 0;
};

TEST(TypolabMessagesTest, EdgesOfNumbersOptionsAndMessages) {
  TempFolder folder("typolab-messages");
  const std::vector<std::pair<std::string, std::string>> files = {
      {"text", "The quick brown fox jumps over the lazy dog.\n"},
      {"pairs", "the\tteh\nword\twrod\n"},
      {"typed", "teh\nwrod\n"},
      {"words", "the\nword\n"},
      {"hex.lexicon", "the\t0x10\nword\t1\n"},
      {"plain.p", "P_hit = 0.9\n"},
      {"bom.p", "\xef\xbb\xbfP_hit = 0.9\n"},
      {"subnormal.p", "P_hit = 1e-310\n"},
      {"zero.p", "P_hit = 0\n"},
      {"tiny.layout", layoutWithATinyCoordinate()},
      {"tiny.p", "layout = tiny.layout\n"},
      {"qwerty.p", "layout = qwerty\n"},
      {"swap.p", "P_swap = 1.0000001\n"},
      {"hex.p", "P_hit = 0x1p-1\n"},
      {"escape.p", "\n\nP_\x1b[2Jhit = 1\n"},
      {"bell.p", "layout = \"no\\x07such\"\n"},
  };
  for (const auto& file : files) ASSERT_TRUE(writeFile(folder.file(file.first), file.second));
  const std::string seedRange = "expected a whole number from 0 to 18446744073709551615";
  const Case cases[] = {
      // Numbers: a byte order mark, a subnormal probability and a coordinate
      // that rounds to 0 are read; hexadecimal is no number in any file.
      {{"type", "--seed", "1", "--parameters", "@bom.p", "@text"},
       {"type", "--seed", "1", "--parameters", "@plain.p", "@text"}},
      {{"type", "--seed", "1", "--parameters", "@subnormal.p", "@text"},
       {"type", "--seed", "1", "--parameters", "@zero.p", "@text"}},
      {{"score", "--parameters", "@tiny.p", "@pairs"},
       {"score", "--parameters", "@qwerty.p", "@pairs"}},
      {{"type", "--parameters", "@swap.p"},
       {},
       "typolab: @swap.p:1: P_swap must be from 0 to 1, not 1.0000001\n",
       2},
      {{"type", "--parameters", "@hex.p"}, {}, "typolab: @hex.p:1: '0x1p-1' is not a number\n", 2},
      {{"correct", "--counts", "--lexicon", "@hex.lexicon", "@typed"},
       {},
       "typolab: @hex.lexicon:1: not 'word<TAB>count' with a positive count\n",
       2},
      // Options: leading zeros, options after the files in every subcommand,
      // "--" before a file named like an option, "-x" as an unknown option.
      {{"type", "--seed", "0000000000000000000000000000000007", "@text"},
       {"type", "--seed", "7", "@text"}},
      {{"type", "@text", "--seed", "7"}, {"type", "--seed", "7", "@text"}},
      {{"score", "@pairs", "--parameters", "@plain.p"},
       {"score", "--parameters", "@plain.p", "@pairs"}},
      {{"fit", "@pairs", "--layout", "qwerty"}, {"fit", "--layout", "qwerty", "@pairs"}},
      {{"correct", "@typed", "--lexicon", "@words", "--top", "1"},
       {"correct", "--lexicon", "@words", "--top", "1", "@typed"}},
      {{"type", "--seed", "1", "--", "--seed"},
       {},
       "typolab: --seed: No such file or directory\n",
       1},
      {{"type", "@text", "-x"},
       {},
       "typolab: unknown option '-x'\nTry 'typolab type --help'.\n",
       2},
      // Bytes a terminal would act on, quoted from every kind of message.
      {{"type", "--\x1b[2J"},
       {},
       "typolab: unknown option '--\\x1b[2J'\nTry 'typolab type --help'.\n",
       2},
      {{"type", "--seed", "\r7"},
       {},
       "typolab: invalid value '\\x0d7' for --seed: " + seedRange +
           "\nTry 'typolab type --help'.\n",
       2},
      {{"type", "--seed", "1", "@no\rsuch"},
       {},
       "typolab: @no\\x0dsuch: No such file or directory\n",
       1},
      {{"type", "--parameters", "@escape.p"},
       {},
       "typolab: @escape.p:3: unknown parameter 'P_\\x1b[2Jhit'\n",
       2},
      {{"type", "--parameters", "@bell.p"},
       {},
       "typolab: @bell.p:1: @no\\x07such: cannot open: No such file or directory\n",
       2},
      {{"\x1b]0;title\x07"},
       {},
       "typolab: unknown command '\\x1b]0;title\\x07'\nTry 'typolab --help'.\n",
       2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = inFolder(c.args, folder.path());
    SCOPED_TRACE(testing::PrintToString(args));
    FilterResult result = runFilter(TYPOLAB_BINARY, args);
    ASSERT_TRUE(result.exited) << result.describe();
    if (!c.sameAs.empty()) {
      FilterResult expected = runFilter(TYPOLAB_BINARY, inFolder(c.sameAs, folder.path()));
      EXPECT_EQ(result.status, 0) << result.describe();
      EXPECT_EQ(result.output, expected.output) << result.describe();
      EXPECT_EQ(result.errors, expected.errors) << result.describe();
      EXPECT_NE(result.output, "");
    } else {
      EXPECT_EQ(result.status, c.status) << result.describe();
      EXPECT_EQ(result.errors, inFolder(c.errors, folder.path())) << result.describe();
    }
  }
}

}  // namespace

}  // namespace typosim
