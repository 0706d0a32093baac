// The parameters file: what a text sets, and every fault with its line.
#include "typolab/parameters_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "models/keyboard_layout.h"
#include "testing/temp_folder.h"
#include "typolab/layout_file.h"

namespace typosim {

namespace {

// Fixture whose two read() overloads put a case's text into the file `p` of a temporary folder and
// load it through readParametersFile, so the file reading, the line count and the folder lookup
// are exercised together. The overload for ModelParameters goes through the one for
// TypistParameters. Faults come back without the path in front, so the tables below can state them
// as ":LINE: ...".
class ParametersFileTest : public ::testing::Test {
 protected:
  // Reads `text` as a parameters file; *error gets the fault without the
  // file's name.
  bool read(const std::string& text, ModelParameters* parameters, std::string* error) {
    TypistParameters typist;
    bool ok = read(text, &typist, error);
    // Copied only on success: after a fault the caller's record keeps the values it had, which
    // NamesTheFaultAndItsLine checks.
    if (ok) *parameters = typist.model;
    return ok;
  }
  bool read(const std::string& text, TypistParameters* parameters, std::string* error) {
    writeFile(folder_.file("p"), text);
    bool ok = readParametersFile(folder_.file("p"), parameters, error);
    // Only a leading path is cut. A second path later in the message, such as that of a layout
    // file that cannot be opened, stays and has to be matched in full.
    if (!ok && error->compare(0, folder_.file("p").size(), folder_.file("p")) == 0) {
      *error = error->substr(folder_.file("p").size());
    }
    return ok;
  }
  // googletest builds a new fixture for each TEST_F, so each test has its own folder object.
  // Relative layout names are looked up here too, since this is the folder `p` lies in.
  TempFolder folder_{"parameters"};
};

// A text and the record it must give, the fields in the order P_repeat, P_moveOn, deg_sp, P_hit,
// P_miss, deg_kb. The defaults are {0.2, 0.8, 2, 0.6, 0.4, 2}, so a field that differs from these
// was set by the text.
struct GoodCase {
  const char* text;
  ModelParameters expected;
};

TEST_F(ParametersFileTest, ReadsValuesOverTheDefaults) {
  // A derived complement is spelled `1 - 0.7` and not 0.3, because settlePair computes it by that
  // subtraction and the two differ in the last bits of a double. In the case with 0.123456789, 1
  // minus it is 0.876543211, which prints as 0.876543 at 6 digits and so agrees with the P_miss
  // given; neither value is then adjusted.
  const GoodCase cases[] = {
      {"", defaultModelParameters},
      {"# nothing\n\n   \n", defaultModelParameters},
      // The lines the Z command prints.
      {"   P_hit  = 0.7\n   P_miss = 0.3\n   deg_kb = 3\n", {0.2, 0.8, 2, 0.7, 0.3, 3}},
      {"   P_repeat  = 0.1\n   P_moveOn  = 0.9\n   deg_sp = 1.5\n", {0.1, 0.9, 1.5, 0.6, 0.4, 2}},
      {"P_moveOn = 0.7\n", {1 - 0.7, 0.7, 2, 0.6, 0.4, 2}},
      // A complement alone; comments after a value; CR LF line ends.
      {"P_miss = 0.25 # careful\r\nP_repeat=0.5\r\n", {0.5, 1 - 0.5, 2, 1 - 0.25, 0.25, 2}},
      // Agreeing at 6 significant digits, the probability holds.
      {"P_hit = 0.123456789\nP_miss = 0.876543\n", {0.2, 0.8, 2, 0.123456789, 0.876543, 2}},
      {"P_hit = 1\nP_moveOn = 0\ndeg_kb = 1e-3\n", {1, 0, 2, 1, 0, 1e-3}},
      // A byte order mark; a value too small for a normal double, or for
      // any double but 0; a value in quotes.
      {"\xef\xbb\xbfP_hit = 1e-310\n", {0.2, 0.8, 2, 1e-310, 1, 2}},
      {"P_moveOn = 1e-400\nP_hit = \"0.5\" # quoted\n", {1, 0, 2, 0.5, 0.5, 2}},
      // 1 - 1e-17 is 1 in double: the two agree as fit writes them.
      {"P_hit = 1\nP_miss = 1e-17\n", {0.2, 0.8, 2, 1, 1e-17, 2}},
  };
  for (const GoodCase& c : cases) {
    // Starts at zeros, not at the defaults, so a default found afterwards must have come from the
    // reader.
    ModelParameters parameters = {};
    std::string error;
    ASSERT_TRUE(read(c.text, &parameters, &error)) << c.text << "\n" << error;
    // Exact comparison of doubles, with no tolerance: the reader promises the very bits, not a
    // near value.
    EXPECT_EQ(c.expected.P_repeat, parameters.P_repeat) << c.text;
    EXPECT_EQ(c.expected.P_moveOn, parameters.P_moveOn) << c.text;
    EXPECT_EQ(c.expected.deg_sp, parameters.deg_sp) << c.text;
    EXPECT_EQ(c.expected.P_hit, parameters.P_hit) << c.text;
    EXPECT_EQ(c.expected.P_miss, parameters.P_miss) << c.text;
    EXPECT_EQ(c.expected.deg_kb, parameters.deg_kb) << c.text;
  }
}

TEST_F(ParametersFileTest, NamesTheFaultAndItsLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"P_hit = 0.5\nP_hot = 0.5\n", ":2: unknown parameter 'P_hot'"},
      {"deg_kb = two\n", ":1: 'two' is not a number"},
      {"deg_kb = 2 3\n", ":1: '2 3' is not a number"},
      {"deg_kb =\n", ":1: '' is not a number"},
      {"deg_kb = nan\n", ":1: 'nan' is not a number"},
      {"deg_kb = 1e999\n", ":1: '1e999' is too large a number"},
      {"deg_sp = 1e-400\n",
       ":1: '1e-400' is too small: it rounds to 0, and deg_sp must be above 0"},
      {"P_hit = 0x1p-1\n", ":1: '0x1p-1' is not a number"},
      {"P_hit = 1.0000001\n", ":1: P_hit must be from 0 to 1, not 1.0000001"},
      {"deg_kb = \"2\n", ":1: a quoted value without its closing quote"},
      {"deg_kb = \"2\" 3\n", ":1: text after the quoted value"},
      {"deg_kb = \"\\2\"\n", ":1: a backslash in quotes must start \\\", \\\\ or \\xNN"},
      {"P_hit 0.5\n", ":1: expected 'name = value'"},
      {"\n\nP_hit = 1.5\n", ":3: P_hit must be from 0 to 1, not 1.5"},
      {"P_repeat = -0.1\n", ":1: P_repeat must be from 0 to 1, not -0.1"},
      {"deg_sp = 0\n", ":1: deg_sp must be above 0, not 0"},
      {"deg_kb = -2\n", ":1: deg_kb must be above 0, not -2"},
      {"P_hit = 0.5\n# again\nP_hit = 0.5\n", ":3: P_hit is given twice (first on line 1)"},
      {"P_miss = 0.5\nP_hit = 0.6\n",
       ":2: P_miss = 0.5 disagrees with P_hit = 0.6 (1 - P_hit = 0.4)"},
      {"P_moveOn = 0.7\n\nP_repeat = 0.300001\n",
       ":3: P_repeat = 0.300001 disagrees with P_moveOn = 0.7 (1 - P_moveOn = 0.3)"},
      {"P_hit = 0.9999995\nP_miss = 1e-9\n",
       ":2: P_miss = 1e-09 disagrees with P_hit = 1 (1 - P_hit = 5e-07)"},
  };
  for (const auto& c : cases) {
    ModelParameters parameters = defaultModelParameters;
    std::string error;
    EXPECT_FALSE(read(c.first, &parameters, &error)) << c.first;
    EXPECT_EQ(c.second, error) << c.first;
    EXPECT_EQ(0.6, parameters.P_hit) << "a fault leaves the record as it was";
  }
}

TEST_F(ParametersFileTest, ReportsUnreadableFiles) {
  TypistParameters parameters;
  std::string error;
  // No line number in these three messages, as the fault comes before any line is parsed. They
  // call readParametersFile directly because the path itself is what is tested.
  EXPECT_FALSE(readParametersFile(folder_.file("missing"), &parameters, &error));
  EXPECT_EQ(folder_.file("missing") + ": No such file or directory", error);
  // Opening a directory for reading succeeds on Linux and the first fread fails, so this reaches
  // the ferror check after the loop and not the fopen one.
  EXPECT_FALSE(readParametersFile(folder_.path(), &parameters, &error));
  EXPECT_EQ(folder_.path() + ": Is a directory", error);
  // An endless file: the size is checked after each block of 4096 bytes, so reading ends at the
  // 17th block, when 69632 bytes exceed 65536.
  EXPECT_FALSE(readParametersFile("/dev/zero", &parameters, &error));
  EXPECT_EQ("/dev/zero: larger than 65536 bytes, not a parameters file", error);
}

// The file's own text reads back to the very same record.
TEST_F(ParametersFileTest, ItsOwnTextReadsBackExactly) {
  // The second record has values that need many digits, so writing fewer than 17 would change bits
  // on the way back.
  const ModelParameters records[] = {defaultModelParameters,
                                     {1 - 0.123456789012345, 0.123456789012345, 3.0000000000001,
                                      0.9876543210987654, 1 - 0.9876543210987654, 1e-7}};
  for (const ModelParameters& record : records) {
    std::string text = parametersFileText(TypistParameters(record));
    // Six lines and no more: the swaps, the inserted keys, the layout and the like are left out
    // while they are at their defaults.
    EXPECT_EQ(6, std::count(text.begin(), text.end(), '\n')) << text;
    ModelParameters parameters = {};
    std::string error;
    ASSERT_TRUE(read(text, &parameters, &error)) << text << error;
    // Compares bytes, which unlike == tells -0 from +0.
    EXPECT_EQ(0, std::memcmp(&record, &parameters, sizeof record)) << text;
  }
  EXPECT_EQ(
      "P_repeat = 0.20000000000000001\nP_moveOn = 0.80000000000000004\ndeg_sp = 2\n"
      "P_hit = 0.59999999999999998\nP_miss = 0.40000000000000002\ndeg_kb = 2\n",
      parametersFileText(TypistParameters()));
  // A zero written with a minus sign is the zero the text writes back.
  TypistParameters typist;
  std::string error;
  // readValue turns any zero into +0. Without that a P_swap of -0 would not survive the round
  // trip, as the writer omits a P_swap equal to 0 and the default would be read back. signbit is
  // needed here because -0.0 == 0.0 holds.
  ASSERT_TRUE(read("P_swap = -.0\nP_hit = -0e5\n", &typist, &error)) << error;
  EXPECT_FALSE(std::signbit(typist.P_swap));
  EXPECT_FALSE(std::signbit(typist.model.P_hit));
  TypistParameters back;
  ASSERT_TRUE(read(parametersFileText(typist), &back, &error)) << error;
  EXPECT_EQ(0, std::memcmp(&typist.model, &back.model, sizeof back.model));
  EXPECT_FALSE(std::signbit(back.P_swap));
}

// P_swap, P_undouble and the keyboard: read, refused with their line, and
// written only when they are not the defaults.
TEST_F(ParametersFileTest, SwapsAndLayout) {
  TypistParameters typist;
  std::string error;
  // P_undouble is given before P_swap on purpose or not, the order of lines does not matter to the
  // reader; the writer has a fixed order, P_swap first, as the text checked below shows.
  ASSERT_TRUE(read("P_undouble = 0.1\nP_swap = 0.05\nlayout = qwerty\n", &typist, &error)) << error;
  EXPECT_EQ(0.05, typist.P_swap);
  EXPECT_EQ(0.1, typist.P_undouble);
  EXPECT_FALSE(typist.keyboard.ring);
  EXPECT_EQ(usQwertyLayout().centre[0].x, typist.keyboard.layout.centre[0].x);
  std::string text = parametersFileText(typist);
  // The leading line break ties P_swap to the start of a line, and the single string requires the
  // three lines to follow one another directly.
  EXPECT_NE(std::string::npos, text.find("\nP_swap = 0.050000000000000003\nP_undouble = "
                                         "0.10000000000000001\nlayout = qwerty\n"))
      << text;
  TypistParameters again;
  ASSERT_TRUE(read(text, &again, &error)) << error;
  EXPECT_EQ(typist.P_swap, again.P_swap);
  EXPECT_EQ(typist.P_undouble, again.P_undouble);
  // A hexadecimal literal that fills the mantissa, so the round trip depends on all 17 digits
  // written.
  typist.P_undouble = 0x1.23456789abcdep-7;
  ASSERT_TRUE(read(parametersFileText(typist), &again, &error)) << error;
  EXPECT_EQ(typist.P_undouble, again.P_undouble);
  EXPECT_EQ("qwerty", again.keyboard.name);
  // A layout file is found beside the parameters file.
  std::string layout;
  // Puts letter number p at x = p, y = 0, from "a 0 0" to "z 25 0", so centre[25].x is 25 exactly
  // when the file was read.
  for (int p = 0; p < 26; ++p) {
    layout += std::string(1, static_cast<char>('a' + p)) + " " + std::to_string(p) + " 0\n";
  }
  ASSERT_TRUE(writeFile(folder_.file("line.layout"), layout));
  ASSERT_TRUE(read("layout = line.layout\n", &typist, &error)) << error;
  EXPECT_EQ(25.0, typist.keyboard.layout.centre[25].x);
  const std::pair<const char*, const char*> faults[] = {
      {"P_swap = 1.5\n", ":1: P_swap must be from 0 to 1, not 1.5"},
      {"P_hit = 0.5\nP_undouble = -0.25\n", ":2: P_undouble must be from 0 to 1, not -0.25"},
      {"P_undouble = 0\nP_undouble = 1\n", ":2: P_undouble is given twice (first on line 1)"},
      {"layout = ring\nlayout = qwerty\n", ":2: layout is given twice (first on line 1)"},
      {"layout =\n", ":1: layout needs a name: ring, qwerty or a layout file"},
  };
  for (const auto& c : faults) {
    EXPECT_FALSE(read(c.first, &typist, &error)) << c.first;
    EXPECT_EQ(c.second, error) << c.first;
  }
  // Any path reads back from the line written for it, whatever a plain value
  // would lose: a comment mark, blanks at either end, quotes, controls.
  const std::string names[] = {"a#b",   " lead", "trail ",    "\"q\"",      "back\\slash",
                               "tab\t", "cr\r",  "new\nline", "esc\x1b[0m", "caf\xc3\xa9"};
  // Each name stands after the folder's path, so the blank of " lead" is inside the value and
  // needs no quotes, while the blank ending "trail " does. A line break is written as \x0a, and
  // the reader takes exactly two hex digits after the x.
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(writeFile(folder_.file(name), layout));
    ASSERT_TRUE(layoutByName(folder_.file(name), "", &typist.keyboard, &error)) << error;
    text = parametersFileText(typist);
    // Six model lines and the layout. `typist` was last filled by the text holding only a layout
    // line, so P_swap and P_undouble are back at 0 and add no lines; a raw line break in a name
    // would make the count 8.
    EXPECT_EQ(7, std::count(text.begin(), text.end(), '\n')) << text;
    TypistParameters back;
    ASSERT_TRUE(read(text, &back, &error)) << text << error;
    EXPECT_EQ(back.keyboard.name, folder_.file(name));
    EXPECT_EQ(back.keyboard.layout.centre[25].x, 25.0);
  }
  // `text` is still that of the last name. Its bytes above 0x7f are no control bytes, so the value
  // ends at the line break without a closing quote.
  EXPECT_NE(std::string::npos, text.find("/caf\xc3\xa9\n")) << "quoted only where needed";
  EXPECT_FALSE(read("\nlayout = missing.layout\n", &typist, &error));
  EXPECT_EQ(":2: " + folder_.file("missing.layout") + ": cannot open: No such file or directory",
            error);
}

// The inserted keys: read, written only when they are not the defaults,
// read back bit for bit, and refused with their line.
TEST_F(ParametersFileTest, InsertedKeys) {
  TypistParameters typist;
  std::string error;
  ASSERT_TRUE(
      read("P_insert = 0.01\ninsert_next = 0.6\ninsert_near = 0.1\ninsert_table = 0.3\n"
           "insert_keys = 0.5 0.5 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
           &typist, &error))
      << error;
  EXPECT_EQ(0.01, typist.insert.P_insert);
  EXPECT_EQ(0.6, typist.insert.next);
  EXPECT_EQ(0.1, typist.insert.near);
  EXPECT_EQ(0.3, typist.insert.table);
  EXPECT_EQ(0.5, typist.insert.keys[1]);
  EXPECT_EQ(0.0, typist.insert.keys[2]);
  EXPECT_EQ(std::string::npos, parametersFileText(TypistParameters()).find("insert"));
  // Odd weights and keys of 17 digits read back as the same bits.
  typist.insert.P_insert = 1.0 / 3.0;
  typist.insert.next = 0.1;
  typist.insert.near = 0.2;
  // The three weights must sum to 1 within 1e-9, or the text written below would be refused; the
  // rounding of these subtractions is far smaller.
  typist.insert.table = 1.0 - 0.1 - 0.2;
  // 1 + 2 + ... + 26 = 351, so the entries sum to 1, and as all differ, two swapped keys would
  // show.
  for (int p = 0; p < 26; ++p) typist.insert.keys[p] = (p + 1) / 351.0;
  std::string text = parametersFileText(typist);
  EXPECT_NE(std::string::npos, text.find("\nP_insert = 0.33333333333333331\ninsert_next = 0.1"))
      << text;
  TypistParameters back;
  ASSERT_TRUE(read(text, &back, &error)) << text << error;
  EXPECT_EQ(0, std::memcmp(&typist.insert, &back.insert, sizeof back.insert)) << text;
  // Beside swaps, dropped doubles and a layout: P_swap, P_undouble, the
  // inserted keys, then the layout, each reading back as itself.
  typist.P_swap = 0.05;
  typist.P_undouble = 0x1.23456789abcdep-3;
  typist.keyboard = usQwertyChoice();
  text = parametersFileText(typist);
  EXPECT_NE(std::string::npos,
            text.find("\nP_swap = 0.050000000000000003\nP_undouble = 0.14222222222222219\n"
                      "P_insert = 0.33333333333333331\ninsert_next = 0.1"))
      << text;
  // Should insert_keys be absent, find gives npos, the largest value, and this fails. An absent
  // layout would pass here, but the check of the keyboard's name below catches it.
  EXPECT_LT(text.find("\ninsert_keys = "), text.find("\nlayout = qwerty\n")) << text;
  ASSERT_TRUE(read(text, &back, &error)) << text << error;
  EXPECT_EQ(typist.P_swap, back.P_swap);
  EXPECT_EQ(typist.P_undouble, back.P_undouble);
  EXPECT_EQ(0, std::memcmp(&typist.insert, &back.insert, sizeof back.insert)) << text;
  EXPECT_EQ("qwerty", back.keyboard.name);
  // With one number put in front this makes 26 entries, so the count passes and the fault comes
  // from that first entry or from the sum.
  const std::string zeros25 = " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  const std::pair<std::string, std::string> faults[] = {
      {"P_insert = 1.5\n", ":1: P_insert must be from 0 to 1, not 1.5"},
      {"insert_near = -0.1\n", ":1: insert_near must be from 0 to 1, not -0.1"},
      {"P_hit = 0.5\ninsert_next = 0.6\n",
       ":2: insert_next + insert_near + insert_table must be 1, not 1.1"},
      {"insert_keys = 1 0\n", ":1: insert_keys needs 26 numbers (for a to z), not 2"},
      {"insert_keys = 0.5" + zeros25, ":1: insert_keys' entries must sum to 1, not 0.5"},
      {"insert_keys = 2" + zeros25, ":1: insert_keys' entry for a must be from 0 to 1, not 2"},
      {"insert_keys = x" + zeros25, ":1: 'x' is not a number"},
      {"P_insert = 0.1\nP_insert = 0.1\n", ":2: P_insert is given twice (first on line 1)"},
  };
  for (const auto& c : faults) {
    EXPECT_FALSE(read(c.first, &typist, &error)) << c.first;
    EXPECT_EQ(c.second, error) << c.first;
  }
}

}  // namespace

}  // namespace typosim
