// The input read line by line: files one after another as cat joins them,
// unreadable files skipped, carriage returns dropped, long lines cut.
#include "typolab/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace typosim {

namespace {

TEST(LineInputTest, LinesRunAcrossFilesAsCatJoinsThem) {
  TempFolder folder("line-input");
  std::string big(200000, 'x');
  writeFile(folder.file("a"), "one\r\ntw");
  writeFile(folder.file("b"), "o\n\n" + big + "\nlast\r");
  std::vector<InputLine> lines;
  bool readAll = forEachInputLine(
      {folder.file("a"), folder.file("missing"), folder.file("b")},
      [&lines](const InputLine& line) { lines.push_back(line); }, nullptr);
  EXPECT_FALSE(readAll);
  ASSERT_EQ(5u, lines.size());
  std::vector<std::string> texts = {"one", "two", "", big.substr(0, kMaxInputLineLength), "last"};
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(texts[i], lines[i].text) << "line " << i + 1;
    EXPECT_EQ(static_cast<long>(i + 1), lines[i].number);
    EXPECT_EQ(i == 3, lines[i].tooLong) << "line " << i + 1;
  }
}

}  // namespace

}  // namespace typosim
