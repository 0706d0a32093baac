// Tests of reading keyboard layout files and naming a keyboard.
#include "typolab/layout_file.h"

#include <cstdio>
#include <string>

#include "gtest/gtest.h"
#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "testing/same_bits.h"
#include "testing/temp_folder.h"
#include "typolab/field_lines.h"

namespace typosim {

namespace {

int key(char letter) { return letter - 'a'; }

// Compares through sameBits rather than with a tolerance, so a coordinate that reads back as a
// neighbouring double counts as a difference.
bool sameLayout(const KeyboardLayout& a, const KeyboardLayout& b) {
  for (int p = 0; p < 26; ++p) {
    if (!sameBits(a.centre[p].x, b.centre[p].x) || !sameBits(a.centre[p].y, b.centre[p].y)) {
      return false;
    }
  }
  return true;
}

std::string layoutFolder() { return TYPOSIM_LAYOUTS_FOLDER; }

TEST(LayoutFileTest, CommittedLayoutFilesReadBack) {
  KeyboardLayout layout;
  std::string error;
  ASSERT_TRUE(readKeyboardLayout(layoutFolder() + "/us-qwerty.layout", &layout, &error)) << error;
  EXPECT_TRUE(sameLayout(layout, usQwertyLayout()));

  // German: z and y trade places with QWERTY's; French: a and q, z and w, and
  // m sits at the end of the middle row.
  struct {
    const char* file;
    char letter;
    double x, y;
  } keys[] = {{"de.layout", 'z', 5, 0},   {"de.layout", 'y', 0.8, 2}, {"de.layout", 'a', 0.3, 1},
              {"fr.layout", 'a', 0, 0},   {"fr.layout", 'q', 0.3, 1}, {"fr.layout", 'w', 0.8, 2},
              {"fr.layout", 'm', 9.3, 1}, {"fr.layout", 'z', 1, 0}};
  for (const auto& k : keys) {
    SCOPED_TRACE(std::string(k.file) + " " + k.letter);
    ASSERT_TRUE(readKeyboardLayout(layoutFolder() + "/" + k.file, &layout, &error)) << error;
    EXPECT_DOUBLE_EQ(layout.centre[key(k.letter)].x, k.x);
    EXPECT_DOUBLE_EQ(layout.centre[key(k.letter)].y, k.y);
  }
}

// The QWERTY layout as file text, without the keys of the letters in `left`,
// with each line ending in `lineEnd`.
std::string qwertyText(const std::string& left = "", const std::string& lineEnd = "\n") {
  std::string text;
  for (int p = 0; p < 26; ++p) {
    // The order of letters in `left` does not matter: "zqm" drops the lines of m, q and z, and the
    // rest stay in alphabetical order.
    if (left.find(static_cast<char>('a' + p)) != std::string::npos) continue;
    char line[64];
    // %g writes six significant digits, which is enough only while the QWERTY centres are short
    // decimals such as 0.25; a centre with more digits would read back as another double and fail
    // the sameLayout checks.
    std::snprintf(line, sizeof line, "%c %g %g", 'a' + p, usQwertyLayout().centre[p].x,
                  usQwertyLayout().centre[p].y);
    text += line + lineEnd;
  }
  return text;
}

// Each test gets its own temporary folder and a zeroed layout; readText writes over the same file
// each time, so one test can try many texts in turn.
class LayoutFileReadTest : public ::testing::Test {
 protected:
  // Reads `text` as the file "k.layout"; returns the error, "" on success.
  std::string readText(const std::string& text) {
    std::string path = folder_.file("k.layout");
    EXPECT_TRUE(writeFile(path, text));
    std::string error;
    // The folder's path and the slash after it are cut off, leaving a message that starts at
    // "k.layout" and does not depend on where the temporary folder lies.
    return readKeyboardLayout(path, &layout_, &error) ? ""
                                                      : error.substr(folder_.path().size() + 1);
  }
  TempFolder folder_;
  KeyboardLayout layout_ = {};
};

TEST_F(LayoutFileReadTest, CommentsBlanksCapitalsLineEndsAndAByteOrderMarkAreAccepted) {
  // q and a are left out of the generated text and given by hand: one as a capital with a comment
  // behind it, the other between tabs, with a plus sign, an exponent and no line end after it.
  std::string text =
      "# a comment\n\n   \t\n" + qwertyText("qa") + "Q 0 0   # the first key\n\ta\t+0.25 1e0";
  EXPECT_EQ(readText(text), "");
  EXPECT_TRUE(sameLayout(layout_, usQwertyLayout()));
  // The three bytes are the UTF-8 byte order mark; with "\r\n" endings, a '\r' left on a line
  // would spoil its y coordinate.
  EXPECT_EQ(readText("\xef\xbb\xbf" + qwertyText("", "\r\n")), "");
  EXPECT_TRUE(sameLayout(layout_, usQwertyLayout()));
  // A coordinate too small for any double but 0 is 0, not out of range.
  EXPECT_EQ(readText(qwertyText("q") + "q 1e-400 0.0000001e-999\n"), "");
  // q sits at 0 0 in QWERTY, so both tiny numbers must have become exactly 0.
  EXPECT_TRUE(sameLayout(layout_, usQwertyLayout()));
}

TEST_F(LayoutFileReadTest, FaultsAreRefusedWithTheirLine) {
  struct {
    std::string text;
    std::string error;
  } cases[] = {
      {qwertyText("q"), "k.layout: no key for the letter 'q'"},
      {qwertyText("zqm"), "k.layout: no key for the letters 'm', 'q', 'z'"},
      {"",
       "k.layout: no key for the letters 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', "
       "'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'"},
      {"# keys\nq 0 0\nw 1 0\nq 2 0\n",
       "k.layout:4: a second key for 'q' (the first is on line 2)"},
      {"q 0 0\nw 1,5 0\n", "k.layout:2: not a number: '1,5'"},
      {"q 0 0\nw 1 zero\n", "k.layout:2: not a number: 'zero'"},
      {"q 0 0\nw inf 0\n", "k.layout:2: not a number: 'inf'"},
      {"q 0 0\nw nan 0\n", "k.layout:2: not a number: 'nan'"},
      {"q 0 0\nw 1. 0\nr 0x1 0\n", "k.layout:3: not a number: '0x1'"},
      {"q 0 0\nw +-1 0\n", "k.layout:2: not a number: '+-1'"},
      {"q 0 0\nw 1e999 0\n",
       "k.layout:2: out of range: '1e999' (coordinates lie within -1000 and 1000 key widths)"},
      {"q 0 -1000.5\n",
       "k.layout:1: out of range: '-1000.5' (coordinates lie within -1000 and 1000 key widths)"},
      {"q 0 0\nw 1\n", "k.layout:2: expected a letter and two numbers, \"letter x y\""},
      {"q 0 0 0\n", "k.layout:1: expected a letter and two numbers, \"letter x y\""},
      {"\n\nqw 0 0\n", "k.layout:3: not a letter a to z: 'qw'"},
      {"1 0 0\n", "k.layout:1: not a letter a to z: '1'"},
      {"\xc3\xa4 0 0\n", "k.layout:1: not a letter a to z: '\\xc3\\xa4'"},
      {"q 0 0\nw 1 0\ne 0 0.0\n", "k.layout:3: 'e' has the same centre as 'q'"},
      {"q 0 0\n" + std::string(fieldFileLineLengthLimit + 1, ' ') + "\n",
       "k.layout:2: line longer than 1000 bytes"},
      {std::string(fieldFileLineLimit + 1, '\n'), "k.layout:10001: more than 10000 lines"},
  };
  for (const auto& c : cases) {
    // Cut to 40 bytes because two of the texts are over 1000 and 10000 bytes long.
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(readText(c.text), c.error);
  }
}

// A folder must give a read error rather than a list of missing keys, although reading it yields
// no line, just as an empty file does.
TEST_F(LayoutFileReadTest, UnreadableFilesAreRefused) {
  std::string error;
  EXPECT_FALSE(readKeyboardLayout(folder_.file("absent.layout"), &layout_, &error));
  EXPECT_EQ(error, folder_.file("absent.layout") + ": cannot open: No such file or directory");
  EXPECT_FALSE(readKeyboardLayout(folder_.path(), &layout_, &error));
  EXPECT_EQ(error, folder_.path() + ": cannot read: Is a directory");
}

TEST_F(LayoutFileReadTest, LayoutsAreNamedByWordOrPath) {
  const ModelParameters& parameters = defaultModelParameters;
  KeyboardLayoutChoice choice;
  std::string error;
  ASSERT_TRUE(layoutByName("ring", "", &choice, &error));
  EXPECT_TRUE(choice.ring);
  double chosen[26];
  double ring[26];
  buildChosenKeyboardPrTable(parameters, choice, 'e', chosen);
  buildKeyboardPrTable(parameters, 'e', ring);
  for (int p = 0; p < 26; ++p) EXPECT_TRUE(sameBits(chosen[p], ring[p])) << p;

  double layout[26];
  ASSERT_TRUE(layoutByName("qwerty", folder_.path(), &choice, &error));
  EXPECT_FALSE(choice.ring);
  EXPECT_TRUE(sameLayout(choice.layout, usQwertyLayout()));
  buildChosenKeyboardPrTable(parameters, choice, 'e', chosen);
  buildLayoutKeyboardPrTable(parameters, usQwertyLayout(), 'e', layout);
  for (int p = 0; p < 26; ++p) EXPECT_TRUE(sameBits(chosen[p], layout[p])) << p;

  // A relative path is taken from the folder given, as from a parameters
  // file's own folder.
  ASSERT_TRUE(writeFile(folder_.file("mine.layout"), qwertyText()));
  // This file is never written: folderOfFile works on the text of the path alone.
  std::string parametersFile = folder_.file("typist.parameters");
  EXPECT_EQ(folderOfFile(parametersFile), folder_.path() + "/");
  EXPECT_EQ(folderOfFile("typist.parameters"), "");
  ASSERT_TRUE(layoutByName("mine.layout", folderOfFile(parametersFile), &choice, &error)) << error;
  // The file was found in the folder given, so the name stays as typed rather than becoming a full
  // path.
  EXPECT_EQ(choice.name, "mine.layout");
  EXPECT_TRUE(sameLayout(choice.layout, usQwertyLayout()));
  // An absolute path is used as it stands, so "/nowhere" plays no part.
  ASSERT_TRUE(layoutByName(folder_.file("mine.layout"), "/nowhere", &choice, &error)) << error;

  KeyboardLayoutChoice before = choice;
  // Found neither in the folder nor among installed layouts, so the error names the path from the
  // folder.
  EXPECT_FALSE(layoutByName("dvorak", folder_.path(), &choice, &error));
  EXPECT_EQ(error, folder_.file("dvorak") + ": cannot open: No such file or directory");
  EXPECT_FALSE(layoutByName("", "", &choice, &error));
  EXPECT_EQ(error, "empty keyboard layout name");
  EXPECT_EQ(choice.name, before.name);
}

}  // namespace

}  // namespace typosim
