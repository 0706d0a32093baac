// Tests of learned-keys files: what they refuse, and that what is written
// reads back bit for bit, also through a parameters file.
#include "typolab/learned_keys_file.h"

#include <string>

#include "gtest/gtest.h"
#include "testing/same_bits.h"
#include "testing/temp_folder.h"
#include "typolab/parameters_file.h"

namespace typosim {

namespace {

// Rows that keep most of each letter and spread the rest unevenly, in
// numbers whose shortest text has many digits.
LearnedKeys unevenRows() {
  LearnedKeys learned;
  learned.on = true;
  for (int w = 0; w < 26; ++w) {
    double total = 0.0;
    for (int t = 0; t < 26; ++t) {
      learned.rows[w][t] = t == w ? 50.0 : 1.0 / (1 + (w * 7 + t * 3) % 11);
      total += learned.rows[w][t];
    }
    for (int t = 0; t < 26; ++t) learned.rows[w][t] /= total;
  }
  return learned;
}

bool sameRows(const LearnedKeys& a, const LearnedKeys& b) {
  for (int w = 0; w < 26; ++w) {
    for (int t = 0; t < 26; ++t) {
      if (!sameBits(a.rows[w][t], b.rows[w][t])) return false;
    }
  }
  return true;
}

// `text` with line `line` (from 1, after the comment line) replaced by
// `replacement`, or dropped when it is empty.
std::string withLine(const std::string& text, int line, const std::string& replacement) {
  size_t start = 0;
  for (int i = 0; i < line; ++i) start = text.find('\n', start) + 1;
  size_t end = text.find('\n', start) + 1;
  return text.substr(0, start) + replacement + text.substr(end);
}

TEST(LearnedKeysFileTest, WrittenRowsReadBackBitForBit) {
  TempFolder folder;
  LearnedKeys written = unevenRows();
  ASSERT_TRUE(writeFile(folder.file("keys.txt"), learnedKeysFileText(written)));
  LearnedKeys read;
  std::string error;
  ASSERT_TRUE(readLearnedKeysFile(folder.file("keys.txt"), &read, &error)) << error;
  EXPECT_TRUE(sameRows(read, written));

  // Through a parameters file, the path taken from its folder; its text
  // names the file again, and the rows replace the rule for the letters.
  ASSERT_TRUE(writeFile(folder.file("typist.txt"), "P_hit = 0.7\nconfusions = keys.txt\n"));
  TypistParameters typist;
  ASSERT_TRUE(readParametersFile(folder.file("typist.txt"), &typist, &error)) << error;
  EXPECT_TRUE(typist.keyboard.learned.on);
  EXPECT_TRUE(sameRows(typist.keyboard.learned, written));
  EXPECT_NE(parametersFileText(typist).find("\nconfusions = keys.txt\n"), std::string::npos);
  double row[26];
  buildChosenKeyboardPrTable(typist.model, typist.keyboard, 'q', row);
  EXPECT_TRUE(sameBits(row[3], written.rows['q' - 'a'][3]));
  buildChosenKeyboardPrTable(typist.model, typist.keyboard, '1', row);
  double ring[26];
  KeyboardLayoutChoice plain;
  buildChosenKeyboardPrTable(typist.model, plain, '1', ring);
  EXPECT_TRUE(sameBits(row[0], ring[0]));
}

// A row line of `letters` (a letter or another field) and 26 numbers, the
// first two given and the rest 0.
std::string rowLine(const std::string& letters, const std::string& first,
                    const std::string& second) {
  std::string line = letters + " " + first + " " + second;
  for (int t = 2; t < 26; ++t) line += " 0";
  return line + "\n";
}

TEST(LearnedKeysFileTest, RefusesWhatIsNotTwentySixDistributions) {
  std::string rows = learnedKeysFileText(unevenRows());
  struct Case {
    std::string text;
    std::string error;  // after the file's name
  };
  const Case cases[] = {
      {withLine(rows, 1, "a 1 0\n"), ":2: expected a letter and 26 numbers"},
      {withLine(rows, 1, rowLine("ab", "1", "0")), ":2: not a letter a to z: 'ab'"},
      {withLine(rows, 2, rowLine("A", "1", "0")),
       ":3: a second row for 'a' (the first is on line 2)"},
      {withLine(rows, 1, rowLine("a", "0.5", "0.6")), ":2: the row of 'a' sums to 1.1, not 1"},
      {withLine(rows, 1, rowLine("a", "-0.1", "1.1")), ":2: not a chance from 0 to 1: '-0.1'"},
      {withLine(rows, 1, rowLine("a", "0x1", "0")), ":2: not a number: '0x1'"},
      {withLine(withLine(rows, 4, ""), 1, ""), ": no row for the letters 'a', 'd'"},
      {"# nothing\n",
       ": no row for the letters 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', "
       "'m', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    ASSERT_TRUE(writeFile(folder.file("k"), c.text));
    LearnedKeys read;
    std::string error;
    EXPECT_FALSE(readLearnedKeysFile(folder.file("k"), &read, &error));
    EXPECT_EQ(error, folder.file("k") + c.error);
  }
}

}  // namespace

}  // namespace typosim
