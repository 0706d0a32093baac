// The input read as cat reads it: files one after another, "-" for
// standard input, unreadable files skipped, and lines across files.
#include "typolab/input_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace {

TEST(InputFilesTest, LinesRunAcrossFilesAsCatJoinsThem) {
  TempFolder folder("input-files");
  std::string big(200000, 'x');
  writeFile(folder.file("a"), "one\ntw");
  writeFile(folder.file("b"), "o\n\n" + big + "\nlast");
  InputLines input;
  startInputLines(input, {folder.file("a"), folder.file("missing"), folder.file("b")});
  std::vector<std::string> lines;
  std::string line;
  while (readInputLine(input, &line)) lines.push_back(line);
  EXPECT_EQ((std::vector<std::string>{"one", "two", "", big, "last"}), lines);
  EXPECT_TRUE(input.files.failed);
  EXPECT_FALSE(readInputLine(input, &line));
}

}  // namespace
