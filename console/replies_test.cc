// Tests of the replies read at a prompt and of the keys that follow them,
// both taken from one script as from a pipe.
#include "console/replies.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

#include "console/channels.h"
#include "console/console_input.h"
#include "gtest/gtest.h"
#include "testing/captured_output.h"
#include "testing/scripted_input.h"

namespace typosim {

namespace {

// Ends in a newline because readNumberReply sends the notice with std::endl, and the captured text
// is compared whole.
const char kNotANumber[] = "That is not a number; the value stays as it was.\n";

// Every test reads its own script; the end of input throws EndOfInput.
using RepliesTest = ScriptedInputTest;

// The next word as a string, cut to 31 characters by the 32-byte buffer; empty once the input has
// ended, because readWordReply clears the buffer first.
std::string readWord() {
  char word[32];
  readWordReply(word, sizeof word);
  return word;
}

struct NumberCase {
  const char* script;
  double expected;       // the value after the read, which starts at 9
  const char* nextWord;  // what the next word read takes
  const char* output;
};

// The word read afterwards shows where the number stopped. "1e+" gives 1 and leaves "e+", because
// takeExponent takes nothing until it has seen a digit. "1e999 x" parses but overflows, so its
// whole line goes and the next word is "next". For "-0x1p3" the sign of zero is not checked here,
// as -0.0 equals 0.0.
TEST_F(RepliesTest, NumberTakesTheLongestNumericPrefix) {
  const NumberCase cases[] = {
      {"0.7abc\n", 0.7, "abc", ""},
      {"\n\n  \t 2.5\n", 2.5, "", ""},
      {"1e+\n", 1.0, "e+", ""},
      {"1e\n", 1.0, "e", ""},
      {"1e-x\n", 1.0, "e-x", ""},
      {"1E3 z\n", 1000.0, "z", ""},
      {"-.5\n", -0.5, "", ""},
      {"+7\n", 7.0, "", ""},
      {"5.\n", 5.0, "", ""},
      {"-0x1p3\n", -0.0, "x1p3", ""},
      {"abc def\nnext\n", 9.0, "next", kNotANumber},
      {".\nnext\n", 9.0, "next", kNotANumber},
      {"-\nnext\n", 9.0, "next", kNotANumber},
      {"1e999 x\nnext\n", 9.0, "next", kNotANumber},
      {"-1e999\nnext\n", 9.0, "next", kNotANumber},
      {"", 9.0, "", ""},
      {"  \n\n", 9.0, "", ""},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.script);
    useScriptedInput(c.script);
    CapturedOutput output;
    // No accepted row yields 9, so a 9 afterwards means that the reply left the value alone.
    double value = 9.0;
    readNumberReply(value);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(output.text(), c.output);
    EXPECT_EQ(readWord(), c.nextWord);
  }
}

// The decimal text of 2^-1075, half the smallest positive double: the
// digits of 5^1075, ten to the power -1075.
std::string halfOfTheSmallestDouble() {
  // Multiplies by five 1075 times in decimal, by hand, because the result has 752 digits. One step
  // turns "25" into "125": 5 * 5 = 25 leaves 5 and carries 2, 2 * 5 + 2 = 12 leaves 2 and carries
  // 1, and that 1 goes in front.
  std::string digits = "1";  // most significant first
  for (int i = 0; i < 1075; ++i) {
    int carry = 0;
    for (size_t j = digits.size(); j-- > 0;) {
      int product = (digits[j] - '0') * 5 + carry;
      digits[j] = static_cast<char>('0' + product % 10);
      carry = product / 10;
    }
    // The carry is at most 4 (9 * 5 + 4 = 49), so one new leading digit is enough.
    if (carry) digits.insert(digits.begin(), static_cast<char>('0' + carry));
  }
  // Zeros fill the fraction to 1075 places, which divides the integer by ten to the power 1075.
  return "0." + std::string(1075 - digits.size(), '0') + digits;
}

// Reads `text` as a number reply; the value must be the very double that
// the C library gives for the whole text, and the whole text is taken.
void expectReadAsTheCLibraryReadsIt(const std::string& text) {
  SCOPED_TRACE(text.size() > 80 ? text.substr(0, 40) + "..." + text.substr(text.size() - 40)
                                : text);
  double whole = std::strtod(text.c_str(), nullptr);
  // An infinite value would be refused by readNumberReply and leave 9 in place, so texts passed
  // here must be within a double's range.
  ASSERT_TRUE(std::isfinite(whole));
  useScriptedInput(text + " rest\n");
  double value = 9.0;
  readNumberReply(value);
  // Compares bytes, not values, so that -0.0 and 0.0 count as different; the texts "-0.000..." and
  // "-1e-999..." depend on this.
  EXPECT_EQ(0, std::memcmp(&value, &whole, sizeof value)) << value << " against " << whole;
  EXPECT_EQ(readWord(), "rest");
}

TEST_F(RepliesTest, ANumberOfAnyLengthGivesTheDoubleOfItsWholeText) {
  const std::string half = "1.00000000000000011102230246251565404236316680908203125";
  const std::string tiny = halfOfTheSmallestDouble();
  // Long runs test the bounded parser. In "0.", a million zeros and "1e+1000010", the zeros bring
  // the exponent to -1000000 and the suffix raises it to 10, giving 0.1e10 = 1e9; the clamp to
  // 100000 must therefore come after the sum. Two million zeros in an exponent must not use up its
  // count.
  const std::string texts[] = {
      "0." + std::string(5000, '5'),
      std::string(3000, '9') + "e-2990",
      "1e" + std::string(2000000, '0') + "1",
      "1e-" + std::string(2000000, '0') + "1",
      "0." + std::string(1000000, '0') + "1e+1000010",
      std::string(1000000, '0') + "7." + std::string(1000000, '0'),
      "-0." + std::string(100000, '0'),
      // Halfway between 1 and the next double: a non-zero digit far past the
      // 800th decides upwards, zeros keep it even.
      half,
      half + std::string(2000, '0') + "1",
      half + std::string(2000, '0'),
      "0.99999999999999994448884876874217297882",
      tiny,
      tiny + std::string(1000, '0') + "1",
      tiny + "e+0",
      "1.7976931348623157e308",
      "1.797693134862315807937289714053e308",
      "179769313486231580793728971405301" + std::string(276, '0'),
      "2.2250738585072014e-308",
      "4.9406564584124654e-324",
      "1e-400",
      "-1e-" + std::string(50, '9'),
      "0.000" + std::string(900, '3') + "e3",
  };
  for (const std::string& text : texts) expectReadAsTheCLibraryReadsIt(text);
  // A fixed seed gives the same 300 texts on each run.
  std::mt19937 random(15);
  for (int i = 0; i < 300; ++i) {
    std::string text = std::to_string(random() % 10);
    size_t length = random() % 1200;
    for (size_t j = 0; j < length; ++j) text += static_cast<char>('0' + random() % 10);
    // The position runs from 1 to the text's length, so a digit always precedes the point, which
    // may also come last.
    text.insert(random() % text.size() + 1, ".");
    // Exponents run from -1000 to 399; texts that overflow are skipped below.
    text += "e" + std::to_string(static_cast<int>(random() % 1400) - 1000);
    if (std::isfinite(std::strtod(text.c_str(), nullptr))) expectReadAsTheCLibraryReadsIt(text);
  }
}

// The first read must drop "abc" with its newline, or the second would meet the same letters again
// and print a second notice.
TEST_F(RepliesTest, ReadAfterANonNumberWaitsForTheNextLine) {
  useScriptedInput("abc\n0.5\n");
  CapturedOutput output;
  double value = 9.0;
  readNumberReply(value);
  EXPECT_EQ(value, 9.0);
  readNumberReply(value);
  EXPECT_EQ(value, 0.5);
  EXPECT_EQ(output.text(), kNotANumber);
}

TEST_F(RepliesTest, EndOfInputChangesNothingSilently) {
  useScriptedInput("");
  CapturedOutput output;
  double number = 9.0;
  char letter = 'q';
  readNumberReply(number);
  readCharReply(letter);
  readNumberReply(number);
  EXPECT_EQ(number, 9.0);
  EXPECT_EQ(letter, 'q');
  EXPECT_EQ(readWord(), "");
  EXPECT_EQ(output.text(), "");
}

// The third read skips the newline, finds the end of input and leaves the 'y' from the second.
TEST_F(RepliesTest, CharTakesOneCharacterAfterWhiteSpace) {
  useScriptedInput(" \n\t xy\n");
  char letter = 'q';
  readCharReply(letter);
  EXPECT_EQ(letter, 'x');
  readCharReply(letter);
  EXPECT_EQ(letter, 'y');
  readCharReply(letter);
  EXPECT_EQ(letter, 'y');
}

// The ten extra w's are taken though not stored, so the next word is "next". Twenty v's fill the
// 21-byte buffer exactly, with its NUL.
TEST_F(RepliesTest, WordKeepsCapacityLessOneAndDropsTheRestOfIt) {
  useScriptedInput(std::string(30, 'w') + " next\n" + std::string(20, 'v') + "\n");
  char word[21];
  readWordReply(word, sizeof word);
  EXPECT_EQ(std::string(word), std::string(20, 'w'));
  EXPECT_EQ(readWord(), "next");
  readWordReply(word, sizeof word);
  EXPECT_EQ(std::string(word), std::string(20, 'v'));
}

struct KeyCase {
  const char* script;
  double expected;
  int key;
  const char* nextWord;  // what the line of the reply still holds
  const char* output;
};

// In the "abc def" row the refused reply has already taken its newline, so nothing is set aside
// and the key is the very next byte.
TEST_F(RepliesTest, KeyAfterAReplyIsTheByteAfterItsLine) {
  const KeyCase cases[] = {
      {"0.7\nn", 0.7, 'n', "", ""},
      {"0.7abc\nn", 0.7, 'n', "abc", ""},
      {"abc def\nn", 9.0, 'n', "", kNotANumber},
      {"  \n\n3\ny", 3.0, 'y', "", ""},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.script);
    useScriptedInput(c.script);
    CapturedOutput output;
    double value = 9.0;
    readNumberReply(value);
    EXPECT_EQ(value, c.expected);
    EXPECT_EQ(readKey(), c.key);
    EXPECT_EQ(readWord(), c.nextWord);
    EXPECT_EQ(output.text(), c.output);
  }
}

// The first key sets aside " ab cd" and its newline. The word "ab" then comes from that store, not
// from the input, so the second key continues at 'y' and "cd" is still there for the last word.
TEST_F(RepliesTest, TheRestOfALineStaysForRepliesWhileKeysTakeTheBytesAfterIt) {
  useScriptedInput("0.7 ab cd\nxy");
  double value = 9.0;
  readNumberReply(value);
  EXPECT_EQ(value, 0.7);
  EXPECT_EQ(readKey(), 'x');
  EXPECT_EQ(readWord(), "ab");
  EXPECT_EQ(readKey(), 'y');
  EXPECT_EQ(readWord(), "cd");
  EXPECT_THROW(readKey(), EndOfInput);
}

TEST_F(RepliesTest, OfARestOfLineSetAsideByAKeyOneMebibyteIsKept) {
  const size_t kept = 1 << 20;
  // The space after 0.7 and the kept - 1 w's make exactly 1 MiB, so " dropped" falls just past the
  // limit. The newline is kept all the same, which separates the w's from "next".
  useScriptedInput("0.7 " + std::string(kept - 1, 'w') + " dropped\nknext\n");
  double value = 9.0;
  readNumberReply(value);
  EXPECT_EQ(readKey(), 'k');
  EXPECT_EQ(readWord(), std::string(31, 'w'));
  EXPECT_EQ(readWord(), "next");
}

TEST_F(RepliesTest, ANumberCutByTheEndOfAnInputBlockIsReadWhole) {
  // Input is read in blocks of 64 KiB: "1e" ends the first, "+x" starts the
  // next, and the "e" must be given back across the boundary.
  useScriptedInput(std::string((64 << 10) - 2, ' ') + "1e+x\n" + std::string(70000, ' ') + "25\n");
  double value = 9.0;
  readNumberReply(value);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(readWord(), "e+x");
  readNumberReply(value);
  EXPECT_EQ(value, 25.0);
}

// 0xC8 must come back as 200, not as a negative char, so that no byte can be mistaken for the -1
// that marks the end of input.
TEST_F(RepliesTest, KeysReturnEveryByteThenEndOfInputCallsTheHandler) {
  useScriptedInput("a\xC8\n");
  EXPECT_EQ(readKey(), 'a');
  EXPECT_EQ(readKey(), 0xC8);
  EXPECT_EQ(readKey(), '\n');
  EXPECT_THROW(readKey(), EndOfInput);
}

// The reply leaves its newline unread. The key must set that newline aside and meet the end of
// input, not return it as a key.
TEST_F(RepliesTest, KeyAfterTheLastReplyLineCallsTheHandler) {
  useScriptedInput("0.7\n");
  double value = 9.0;
  readNumberReply(value);
  EXPECT_EQ(value, 0.7);
  EXPECT_THROW(readKey(), EndOfInput);
}

}  // namespace

}  // namespace typosim
