// Tests of reading the words of an article file into one buffer.
#include "simulation/vocabulary_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/captured_output.h"
#include "testing/temp_folder.h"

namespace typosim {

namespace {

const char untouched = '\x7f';
const int guardSize = 64;
const char bufferFullLine[] = "Not enough buffer space to read the entire vocabulary\n";

// Writes `content` as the folder's article and returns the file's name.
std::string writeArticle(const TempFolder& folder, const std::string& content) {
  writeFile(folder.file("article.txt"), content);
  return folder.file("article.txt");
}

// What one call gave: the result, the console text and the whole buffer,
// which was filled with `untouched` beyond bufferSize + guardSize.
struct Reading {
  int wordCount;
  std::string console;
  std::vector<char> buffer;
};

Reading readInto(int bufferSize, const std::string& fileName) {
  Reading reading;
  reading.buffer.assign(bufferSize + guardSize, untouched);
  CapturedOutput captured;
  reading.wordCount = readVocabulary(reading.buffer.data(), bufferSize, fileName.c_str());
  reading.console = captured.text();
  return reading;
}

// The words, each followed by a NUL, as the buffer must hold them.
std::string packed(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += word + '\0';
  return text;
}

// The packed words at the start of the buffer, and nothing written after
// them: positions bufferSize - 1 and beyond in particular.
void expectWordsAndNothingElse(const Reading& reading, const std::vector<std::string>& words) {
  std::string expected = packed(words);
  ASSERT_LE(expected.size(), reading.buffer.size());
  EXPECT_EQ(std::string(reading.buffer.data(), expected.size()), expected);
  for (size_t i = expected.size(); i < reading.buffer.size(); ++i) {
    ASSERT_EQ(reading.buffer[i], untouched) << "position " << i;
  }
}

struct ReadingCase {
  const char* name;
  std::string content;
  int bufferSize;
  std::vector<std::string> words;
  std::string console;
};

std::vector<ReadingCase> readingCases() {
  std::string longToken(500, 'x');
  std::string fullWord(99, 'y');
  return {
      {"empty file", "", 20, {}, ""},
      {"white space only", " \t\n\n \r\n\v\f  ", 20, {}, ""},
      {"final newline", "one two\n", 20, {"one", "two"}, ""},
      {"no final newline", "one two", 20, {"one", "two"}, ""},
      {"runs of blanks, tabs and empty lines",
       "  one \t\t two\n\n\n\tthree  \n\n",
       40,
       {"one", "two", "three"},
       ""},
      {"punctuation and capitals", "Hello, World!", 20, {"Hello,", "World!"}, ""},
      {"buffer of 12", "abc defg hi", 12, {"abc", "defg"}, bufferFullLine},
      {"exactly full, file ends after the last word", "abc defg", 10, {"abc", "defg"}, ""},
      {"exactly full, white space after the last word",
       "abc defg \n",
       10,
       {"abc", "defg"},
       bufferFullLine},
      {"buffer of 1", "abc", 1, {}, bufferFullLine},
      {"buffer of 1, empty file", "", 1, {}, bufferFullLine},
      {"NUL bytes separate words",
       std::string("one\0two\0\0three\0", 15),
       40,
       {"one", "two", "three"},
       ""},
      {"NUL bytes only", std::string("\0\0\0", 3), 20, {}, ""},
      {"bytes above 127 stay in words",
       "caf\xc3\xa9 \xff\x80z",
       20,
       {"caf\xc3\xa9", "\xff\x80z"},
       ""},
      {"a token of 500 is cut at 99",
       longToken + " " + fullWord + " tail",
       300,
       {std::string(99, 'x'), fullWord, "tail"},
       ""},
      {"a token of 500 in a small buffer", longToken, 50, {}, bufferFullLine},
  };
}

TEST(VocabularyReaderTest, ReadsWordsWithinTheBuffer) {
  TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  for (const ReadingCase& c : readingCases()) {
    SCOPED_TRACE(c.name);
    Reading reading = readInto(c.bufferSize, writeArticle(folder, c.content));
    EXPECT_EQ(reading.wordCount, static_cast<int>(c.words.size()));
    EXPECT_EQ(reading.console, c.console);
    expectWordsAndNothingElse(reading, c.words);
  }
}

TEST(VocabularyReaderTest, MissingFileLeavesTheBufferUntouched) {
  TempFolder folder;
  std::string name = folder.file("absent.txt");
  Reading reading = readInto(20, name);
  EXPECT_EQ(reading.wordCount, 0);
  EXPECT_EQ(reading.console, "cannot open the vocabulary file:" + name + "\n");
  expectWordsAndNothingElse(reading, {});
}

// Opening a folder succeeds on Linux and reading it fails: the reader must
// still come to an end, and say why.
TEST(VocabularyReaderTest, FolderAsTheArticleEndsWithAReadError) {
  TempFolder folder;
  Reading reading = readInto(20, folder.path());
  EXPECT_EQ(reading.wordCount, 0);
  EXPECT_EQ(reading.console, "cannot read the vocabulary file:" + folder.path() + "\n");
  expectWordsAndNothingElse(reading, {});
}

}  // namespace

}  // namespace typosim
