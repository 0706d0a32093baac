// typolab type on data sets through the built program: one field of a TSV,
// one key of JSON Lines, the tokens left alone, and the word rate.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "testing/filter_run.h"
#include "testing/temp_folder.h"
#include "testing/text_lines.h"
#include "testing/typolab_fixture.h"

namespace typosim {

namespace {

// Runs the built typolab binary on small inputs and compares its output, error text and exit
// status with what is expected. Few expectations spell out typed text: most tests run the program
// again with the same seed on plain text, or at another rate, and require the two outputs to
// agree. Tests that must tell a typed word from one left alone pass the parameters file of
// neverHits(), under which a typed word always shows. Word rate 0 serves the opposite purpose, so
// that the input itself is the expected output.
const std::string typolab = TYPOLAB_BINARY;

class TypolabDatasetTest : public TypolabTest {
 protected:
  // A parameters file whose typist never hits the key it wants, nor
  // repeats or skips a letter (but once in about a billion letters): every
  // word it types comes out changed, and as long.
  std::string neverHits() {
    std::string file = path("never.parameters");
    // P_hit = 0 rules out the wanted key, P_moveOn = 1 rules out repeats, and the huge deg_sp
    // makes a skip as rare as said above. Tests that compare input and output byte by byte rely on
    // all three.
    writeFile(file, "P_hit = 0\nP_moveOn = 1\ndeg_sp = 1e9\n");
    return file;
  }
};

TEST_F(TypolabDatasetTest, AFieldTypesAsItsTextAloneAndTheRestPassesThrough) {
  // The empty text makes an empty second field, which must come back empty with both tabs in
  // place.
  const std::vector<std::string> texts = {"The quick brown fox", "jumps over", "", "the lazy dog!"};
  std::string table, alone;
  for (size_t i = 0; i < texts.size(); ++i) {
    table += "label" + std::to_string(i) + "\t" + texts[i] + "\tid " + std::to_string(i) + "\n";
    alone += texts[i] + "\n";
  }
  // With no tab there is no field 2 to type, so this line must come back unchanged.
  table += "one field only\n";
  const std::vector<std::string> typedAlone = splitLines(type({"type", "--seed", "9"}, alone));
  const std::vector<std::string> typedTable =
      splitLines(type({"type", "--seed", "9", "--field", "2"}, table));
  ASSERT_EQ(texts.size() + 1, typedTable.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ("label" + std::to_string(i) + "\t" + typedAlone[i] + "\tid " + std::to_string(i),
              typedTable[i]);
  }
  EXPECT_EQ("one field only", typedTable.back());
  // Fields count from 1, and the last one ends at the newline instead of a tab.
  EXPECT_EQ(
      "a\tb\t" + splitLines(type({"type", "--seed", "9"}, "The quick brown fox\n"))[0],
      splitLines(type({"type", "--seed", "9", "--field", "3"}, "a\tb\tThe quick brown fox\n"))[0]);
}

// The expected line: `before`, then the typing of `decoded` alone, written
// back as a JSON string, then `after`. The texts below need no escape but
// '"', '\' and the tab.
std::string jsonLine(const std::string& before, const std::string& typed,
                     const std::string& after) {
  std::string encoded = "\"";
  for (char c : typed) {
    if (c == '"' || c == '\\') encoded += '\\';
    encoded += c == '\t' ? std::string("\\t") : std::string(1, c);
  }
  return before + encoded + "\"" + after;
}

TEST_F(TypolabDatasetTest, AJsonKeyIsDecodedTypedAndWrittenBack) {
  struct Case {
    std::string line;
    std::string before, decoded, after;  // decoded empty: the line passes through
  };
  // In order: a nested "text" is left alone; escapes and a surrogate pair are decoded; of two
  // equal keys the last is typed; a line without the key and one whose value is a number pass
  // through, outer spaces included; a key spelled with an escape still matches and keeps its
  // spelling.
  const Case cases[] = {
      {R"({"id": 1, "text": "Hello world", "n": [1, {"text": "x"}]})", R"({"id": 1, "text": )",
       "Hello world", R"(, "n": [1, {"text": "x"}]})"},
      {R"({"text":"caf\u00e9 \"quoted\" back\\slash\ttab \ud83d\ude00 line"})", R"({"text":)",
       "caf\xc3\xa9 \"quoted\" back\\slash\ttab \xf0\x9f\x98\x80 line", "}"},
      {R"({"text":"first","text":"second one"})", R"({"text":"first","text":)", "second one", "}"},
      {R"(  {"other": "words here"}  )", "", "", ""},
      {R"({"text": 42, "more": "words"})", "", "", ""},
      {R"({"te\u0078t": "escaped key"})", R"({"te\u0078t": )", "escaped key", "}"},
  };
  std::string input;
  for (const Case& c : cases) input += c.line + "\n";
  const std::vector<std::string> lines =
      splitLines(type({"type", "--seed", "4", "--json-key", "text"}, input));
  ASSERT_EQ(sizeof cases / sizeof cases[0], lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const Case& c = cases[i];
    if (c.decoded.empty()) {
      EXPECT_EQ(c.line, lines[i]);
      continue;
    }
    // Typed as the first line of a run of its own, yet compared with line i of the joint run: this
    // holds only if a line's typing depends on seed and text, not on its place. The missing
    // newline keeps one out of the quoted string.
    std::string typed = type({"type", "--seed", "4"}, c.decoded);
    EXPECT_EQ(jsonLine(c.before, typed, c.after), lines[i]) << c.line;
  }
}

TEST_F(TypolabDatasetTest, ALoneSurrogateEscapeIsWrittenBackAsItWas) {
  const std::string line = R"({"text":"ab \ud800 cd \uDFFF"})";
  std::string output =
      type({"type", "--seed", "4", "--json-key", "text", "--word-rate", "0"}, line + "\n");
  EXPECT_EQ(R"({"text":"ab \ud800 cd \udfff"})"
            "\n",
            output);
}

// Lines that cannot be typed under the option end the run after the lines
// before them, with status 1.
TEST_F(TypolabDatasetTest, LinesThatCannotBeTypedEndTheRun) {
  struct Case {
    std::vector<std::string> args;
    std::string badLine;
    std::string message;
  };
  // The shift binds before the |, giving 1048576 + 5 = 1048581 bytes, just over the limit in the
  // messages.
  const std::string huge(1 << 20 | 5, 'a');
  // The third line fails because a brace stands where a bracket should close, not because of its
  // depth.
  const Case cases[] = {
      {{"--json-key", "text"}, "[\"not an object\"]", "line 2 is not a JSON object"},
      {{"--json-key", "text"}, "{\"text\": \"unclosed}", "line 2 is not a JSON object"},
      {{"--json-key", "text"},
       "{\"a\":[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]}}",
       "line 2 is not a JSON object"},
      {{"--json-key", "text"},
       huge,
       "line 2 is longer than 1048576 bytes, which --json-key cannot type"},
      {{"--field", "1"}, huge, "line 2 is longer than 1048576 bytes, which --field cannot type"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"type", "--seed", "1", "--word-rate", "0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string first = "{\"text\": \"first\"}\n";
    // A good third line follows the bad one; its absence from the output shows that the run
    // stopped.
    FilterResult result = runFilterOn(typolab, args, first + c.badLine + "\n{\"text\": \"x\"}\n");
    EXPECT_TRUE(result.exited && result.status == 1) << result.describe();
    EXPECT_EQ(first, result.output);
    EXPECT_EQ("typolab: " + c.message + "\n", result.errors);
  }
  // Matched brackets 100,000 deep are valid, so nesting alone must not be refused. The line is
  // 200,006 bytes, within the length limit, and has no "text" key, so it passes through.
  std::string deep = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_EQ(deep + "\n", type({"type", "--seed", "1", "--json-key", "text"}, deep + "\n"));
}

TEST_F(TypolabDatasetTest, UrlsAddressesAndTagsPassThroughUnlessEverythingIsTyped) {
  const std::string line = "Mail me at someone@example.org or see <b>https://example.com/page</b>";
  const std::string kept = type({"type", "--seed", "3", "--parameters", neverHits()}, line);
  // Guards the checks below: the ordinary words must have changed, or finding the address intact
  // would prove nothing.
  EXPECT_NE(line, kept);
  EXPECT_NE(std::string::npos, kept.find(" someone@example.org "));
  EXPECT_NE(std::string::npos, kept.find(" <b>https://example.com/page</b>"));
  const std::string everything =
      type({"type", "--seed", "3", "--parameters", neverHits(), "--type-everything"}, line);
  EXPECT_EQ(std::string::npos, everything.find("example"));
  // The option is given twice and both patterns must count: the first keeps "Mail", the second
  // "see".
  const std::string patterns = type({"type", "--seed", "3", "--parameters", neverHits(), "--keep",
                                     "M[a-z]+", "--keep", "s[a-z]+"},
                                    line);
  EXPECT_EQ(0u, patterns.find("Mail "));
  EXPECT_NE(std::string::npos, patterns.find(" see "));
}

// The properties of the word rate, each through the program: rate 1 is the
// plain typing, rate 0 the input, a word typed at a rate types as at rate 1,
// and the words typed at a rate are among those typed at a larger one.
TEST_F(TypolabDatasetTest, AWordRateTypesANestedShareOfTheWords) {
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += "some words on line " + std::to_string(i) + " of the text\n";
  const std::string parameters = neverHits();
  // An empty rate leaves the option out, which gives the plain typing to compare with.
  auto typedAt = [&](const std::string& rate) {
    std::vector<std::string> args = {"type", "--seed", "11", "--parameters", parameters};
    if (!rate.empty()) args.insert(args.end(), {"--word-rate", rate});
    return type(args, text);
  };
  const std::string plain = typedAt("");
  EXPECT_EQ(plain, typedAt("1"));
  EXPECT_EQ(text, typedAt("0"));
  const std::string atLarger = typedAt("0.6");
  const std::string atSmaller = typedAt("0.3");
  ASSERT_EQ(text.size(), atSmaller.size());  // the typist never skips or repeats here
  size_t chosen = 0, words = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    bool wordStart = std::isalpha(static_cast<unsigned char>(text[i])) &&
                     (i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1])));
    words += wordStart;
    // Under these parameters a typed word's first letter always differs, so a changed first letter
    // counts one chosen word.
    chosen += wordStart && atSmaller[i] != text[i];
    // Nesting: whatever changed at 0.3 must be typed at 0.6 too, and exactly as in the plain run.
    if (atSmaller[i] != text[i]) {
      EXPECT_EQ(plain[i], atLarger[i]) << i;
    }
    EXPECT_TRUE(atSmaller[i] == text[i] || atSmaller[i] == plain[i]) << i;
  }
  // The share typed against 0.3: a chi-square of one degree of freedom,
  // below its 0.1 % point.
  double expected = 0.3 * static_cast<double>(words);
  double deviation = static_cast<double>(chosen) - expected;
  double chiSquare = deviation * deviation / expected +
                     deviation * deviation / (static_cast<double>(words) - expected);
  EXPECT_LT(chiSquare, 10.83) << chosen << " of " << words;
}

TEST_F(TypolabDatasetTest, WordsTheRateLeavesGetNoTraceLine) {
  std::string trace = path("trace.jsonl");
  FilterResult result = runFilterOn(
      typolab,
      {"type", "--seed", "2", "--parameters", neverHits(), "--word-rate", "0.5", "--trace", trace},
      "one two three four five six seven eight nine ten\n");
  ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
  const std::string line = "one two three four five six seven eight nine ten";
  ASSERT_EQ(line.size() + 1, result.output.size());
  size_t changed = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // As above, a changed first letter marks a typed word; the trace must hold one line for each.
    changed += (i == 0 || line[i - 1] == ' ') && result.output[i] != line[i];
  }
  // Without a changed word, an empty trace would pass the next check.
  EXPECT_GT(changed, 0u);
  EXPECT_EQ(changed, splitLines(readFile(trace)).size()) << result.output;
}

TEST_F(TypolabDatasetTest, WrongOptionsAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // "0x0.8" is 0.5 to strtod and so within range, but its spelling is refused. "nan" compares
  // false with both bounds, so a test for below 0 or above 1 would miss it.
  const Case cases[] = {
      {{"--field", "0"},
       "invalid value '0' for --field: expected a whole number from 1 to 18446744073709551615"},
      {{"--word-rate", "1.5"},
       "invalid value '1.5' for --word-rate: expected a number from 0 to 1"},
      {{"--word-rate", "0x0.8"},
       "invalid value '0x0.8' for --word-rate: expected a number from 0 to 1"},
      {{"--word-rate", "nan"},
       "invalid value 'nan' for --word-rate: expected a number from 0 to 1"},
      {{"--field", "2", "--json-key", "text"}, "--field and --json-key exclude each other"},
      {{"--json-key"}, "option '--json-key' needs a value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"type", "--seed", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    FilterResult result = runFilterOn(typolab, args, "x\n");
    // Wrong options give status 2, whereas input that cannot be typed gives 1.
    EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
    EXPECT_EQ("typolab: " + c.message + "\nTry 'typolab type --help'.\n", result.errors);
  }
  FilterResult result = runFilterOn(typolab, {"type", "--keep", "(unclosed"}, "x\n");
  EXPECT_TRUE(result.exited && result.status == 2) << result.describe();
  // Only the start of the message is compared, leaving the wording of the reason after the colon
  // open.
  EXPECT_EQ(0u, result.errors.find("typolab: invalid --keep pattern '(unclosed': "))
      << result.errors;
}

}  // namespace

}  // namespace typosim
