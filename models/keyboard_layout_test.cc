// Tests of the keyboard layouts: the built-in QWERTY, the layout file reader
// and its refusals, the keyboard table on a layout, and naming a keyboard.
#include "models/keyboard_layout.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "gtest/gtest.h"
#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "testing/same_bits.h"
#include "testing/temp_folder.h"

namespace {

int key(char letter) { return letter - 'a'; }

bool sameLayout(const KeyboardLayout& a, const KeyboardLayout& b) {
  for (int p = 0; p < 26; ++p) {
    if (!sameBits(a.centre[p].x, b.centre[p].x) || !sameBits(a.centre[p].y, b.centre[p].y)) {
      return false;
    }
  }
  return true;
}

ModelParameters keyboardParameters(double P_hit, double deg_kb) {
  ModelParameters parameters = defaultModelParameters;
  parameters.P_hit = P_hit;
  parameters.P_miss = 1.0 - P_hit;
  parameters.deg_kb = deg_kb;
  return parameters;
}

std::string layoutFolder() { return TYPOSIM_LAYOUTS_FOLDER; }

TEST(KeyboardLayoutTest, QwertyCentresAndDistances) {
  const KeyboardLayout& qwerty = usQwertyLayout();
  struct {
    char letter;
    double x, y;
  } centres[] = {{'q', 0, 0},    {'p', 9, 0},    {'a', 0.25, 1},
                 {'l', 8.25, 1}, {'z', 0.75, 2}, {'m', 6.75, 2}};
  for (const auto& c : centres) {
    SCOPED_TRACE(c.letter);
    EXPECT_EQ(qwerty.centre[key(c.letter)].x, c.x);
    EXPECT_EQ(qwerty.centre[key(c.letter)].y, c.y);
  }
  struct {
    char from, to;
    double distance;
  } distances[] = {{'q', 'w', 1.0},
                   {'a', 'q', std::sqrt(0.25 * 0.25 + 1.0)},
                   {'a', 'w', std::sqrt(0.75 * 0.75 + 1.0)},
                   {'z', 'a', std::sqrt(0.5 * 0.5 + 1.0)},
                   {'q', 'p', 9.0},
                   {'q', 'm', std::sqrt(6.75 * 6.75 + 4.0)},
                   {'g', 'g', 0.0}};
  for (const auto& d : distances) {
    SCOPED_TRACE(std::string(1, d.from) + d.to);
    EXPECT_DOUBLE_EQ(keyDistance(qwerty, key(d.from), key(d.to)), d.distance);
    EXPECT_TRUE(sameBits(keyDistance(qwerty, key(d.from), key(d.to)),
                         keyDistance(qwerty, key(d.to), key(d.from))));
  }
}

// The miss share of every other key computed the plain way, deg_kb^-d over
// the sum of the 25 weights, for comparison with the table.
double plainMissShare(const KeyboardLayout& layout, double deg_kb, int wanted, int typed) {
  double normaliser = 0.0;
  for (int p = 0; p < 26; ++p) {
    if (p != wanted) normaliser += std::pow(deg_kb, -keyDistance(layout, wanted, p));
  }
  return std::pow(deg_kb, -keyDistance(layout, wanted, typed)) / normaliser;
}

TEST(KeyboardLayoutTest, EveryTableIsADistributionWithPHitOnTheWantedKey) {
  const double hits[] = {0.0, 0.3, 0.6, 0.95, 1.0};
  const double degrees[] = {0.5, 1.0, 2.0, 3.7};
  for (double P_hit : hits) {
    for (double deg_kb : degrees) {
      ModelParameters parameters = keyboardParameters(P_hit, deg_kb);
      for (char state = 'a'; state <= 'z'; ++state) {
        SCOPED_TRACE(testing::Message()
                     << "P_hit " << P_hit << " deg_kb " << deg_kb << " " << state);
        double table[26];
        buildLayoutKeyboardPrTable(parameters, usQwertyLayout(), state, table);
        double sum = 0.0;
        for (int p = 0; p < 26; ++p) {
          sum += table[p];
          if (p == key(state)) continue;
          double expected =
              plainMissShare(usQwertyLayout(), deg_kb, key(state), p) * parameters.P_miss;
          EXPECT_NEAR(table[p], expected, 1e-13 * expected);
        }
        EXPECT_EQ(table[key(state)], P_hit);
        EXPECT_NEAR(sum, 1.0, 1e-14);
      }
    }
  }
}

TEST(KeyboardLayoutTest, ExtremeDegreesStayFiniteAndNormalised) {
  // Plain powers overflow or underflow here (1e300^-1, 1e-300^-9); the
  // table stays a distribution and its limit: all misses on the nearest keys
  // for a huge deg_kb, on the farthest for a tiny one.
  double table[26];
  buildLayoutKeyboardPrTable(keyboardParameters(0.6, 1e300), usQwertyLayout(), 'g', table);
  EXPECT_NEAR(table[key('f')], 0.2, 1e-8);
  EXPECT_TRUE(sameBits(table[key('f')], table[key('h')]));
  EXPECT_EQ(table[key('p')], 0.0);
  buildLayoutKeyboardPrTable(keyboardParameters(0.6, 1e-300), usQwertyLayout(), 'p', table);
  EXPECT_NEAR(table[key('q')], 0.4, 1e-15);  // the farthest key from p
  EXPECT_EQ(table[key('o')], 0.0);
  for (double P_hit : {0.6, 0.0}) {
    for (double deg_kb : {1e300, 1e-300, 1e-30}) {
      buildLayoutKeyboardPrTable(keyboardParameters(P_hit, deg_kb), usQwertyLayout(), 'k', table);
      double sum = 0.0;
      for (double entry : table) sum += std::isfinite(entry) ? entry : 1e9;
      EXPECT_NEAR(sum, 1.0, 1e-14) << P_hit << " " << deg_kb;
    }
  }
}

TEST(KeyboardLayoutTest, KeysAtEqualDistancesWeighTheSame) {
  ModelParameters parameters = keyboardParameters(0.6, 2.5);
  struct {
    char wanted, left, right;
  } pairs[] = {{'f', 'd', 'g'}, {'s', 'a', 'd'}, {'y', 't', 'u'}, {'b', 'v', 'n'}, {'k', 'j', 'l'}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.wanted);
    double table[26];
    buildLayoutKeyboardPrTable(parameters, usQwertyLayout(), pair.wanted, table);
    EXPECT_TRUE(sameBits(table[key(pair.left)], table[key(pair.right)]));
    EXPECT_GT(table[key(pair.left)], table[key('p')]);
  }
  double table[26];
  buildLayoutKeyboardPrTable(keyboardParameters(0.6, 1.0), usQwertyLayout(), 'a', table);
  for (int p = 1; p < 26; ++p) EXPECT_NEAR(table[p], 0.4 / 25, 1e-16) << static_cast<char>('a' + p);
}

TEST(KeyboardLayoutTest, StatesWithoutAKeyAreTypedOnTheRing) {
  ModelParameters parameters = keyboardParameters(0.7, 2.0);
  const char states[] = {',', '_', '{', '`', 'A', 'Z', ' ', '\0', static_cast<char>(-61)};
  for (char state : states) {
    SCOPED_TRACE(static_cast<int>(state));
    double onLayout[26];
    double onRing[26];
    buildLayoutKeyboardPrTable(parameters, usQwertyLayout(), state, onLayout);
    buildKeyboardPrTable(parameters, state, onRing);
    for (int p = 0; p < 26; ++p) EXPECT_TRUE(sameBits(onLayout[p], onRing[p])) << p;
  }
}

TEST(KeyboardLayoutTest, CommittedLayoutFilesReadBack) {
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
    if (left.find(static_cast<char>('a' + p)) != std::string::npos) continue;
    char line[64];
    std::snprintf(line, sizeof line, "%c %g %g", 'a' + p, usQwertyLayout().centre[p].x,
                  usQwertyLayout().centre[p].y);
    text += line + lineEnd;
  }
  return text;
}

class LayoutFileTest : public ::testing::Test {
 protected:
  // Reads `text` as the file "k.layout"; returns the error, "" on success.
  std::string readText(const std::string& text) {
    std::string path = folder_.file("k.layout");
    EXPECT_TRUE(writeFile(path, text));
    std::string error;
    return readKeyboardLayout(path, &layout_, &error) ? ""
                                                      : error.substr(folder_.path().size() + 1);
  }
  TempFolder folder_;
  KeyboardLayout layout_ = {};
};

TEST_F(LayoutFileTest, CommentsBlanksCapitalsLineEndsAndAByteOrderMarkAreAccepted) {
  std::string text =
      "# a comment\n\n   \t\n" + qwertyText("qa") + "Q 0 0   # the first key\n\ta\t+0.25 1e0";
  EXPECT_EQ(readText(text), "");
  EXPECT_TRUE(sameLayout(layout_, usQwertyLayout()));
  EXPECT_EQ(readText("\xef\xbb\xbf" + qwertyText("", "\r\n")), "");
  EXPECT_TRUE(sameLayout(layout_, usQwertyLayout()));
  // A coordinate too small for any double but 0 is 0, not out of range.
  EXPECT_EQ(readText(qwertyText("q") + "q 1e-400 0.0000001e-999\n"), "");
  EXPECT_TRUE(sameLayout(layout_, usQwertyLayout()));
}

TEST_F(LayoutFileTest, FaultsAreRefusedWithTheirLine) {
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
      {"q 0 0\n" + std::string(layoutLineLengthLimit + 1, ' ') + "\n",
       "k.layout:2: line longer than 1000 bytes"},
      {std::string(layoutLineLimit + 1, '\n'), "k.layout:10001: more than 10000 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(readText(c.text), c.error);
  }
}

TEST_F(LayoutFileTest, UnreadableFilesAreRefused) {
  std::string error;
  EXPECT_FALSE(readKeyboardLayout(folder_.file("absent.layout"), &layout_, &error));
  EXPECT_EQ(error, folder_.file("absent.layout") + ": cannot open: No such file or directory");
  EXPECT_FALSE(readKeyboardLayout(folder_.path(), &layout_, &error));
  EXPECT_EQ(error, folder_.path() + ": cannot read: Is a directory");
}

TEST_F(LayoutFileTest, LayoutsAreNamedByWordOrPath) {
  ModelParameters parameters = keyboardParameters(0.6, 2.0);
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
  std::string parametersFile = folder_.file("typist.parameters");
  EXPECT_EQ(folderOfFile(parametersFile), folder_.path() + "/");
  EXPECT_EQ(folderOfFile("typist.parameters"), "");
  ASSERT_TRUE(layoutByName("mine.layout", folderOfFile(parametersFile), &choice, &error)) << error;
  EXPECT_EQ(choice.name, "mine.layout");
  EXPECT_TRUE(sameLayout(choice.layout, usQwertyLayout()));
  ASSERT_TRUE(layoutByName(folder_.file("mine.layout"), "/nowhere", &choice, &error)) << error;

  KeyboardLayoutChoice before = choice;
  EXPECT_FALSE(layoutByName("dvorak", folder_.path(), &choice, &error));
  EXPECT_EQ(error, folder_.file("dvorak") + ": cannot open: No such file or directory");
  EXPECT_FALSE(layoutByName("", "", &choice, &error));
  EXPECT_EQ(error, "empty keyboard layout name");
  EXPECT_EQ(choice.name, before.name);
}

}  // namespace
