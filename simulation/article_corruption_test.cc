// Tests of typing every word of an article into a corrupted message file.
#include "simulation/article_corruption.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "models/parameters.h"
#include "simulation/word_typing.h"
#include "testing/captured_output.h"
#include "testing/temp_folder.h"
#include "testing/test_draws.h"
#include "testing/text_lines.h"

namespace typosim {

namespace {

// Runs typeArticle and articleWords on small articles in a temporary folder and checks both the
// console text and the output file. The expected typing is not spelled out: the generator is
// seeded again and the same words go straight through typeOneWord, so both runs must use the same
// draws in the same order. Parameters and generator state are shared through testDraws(), which is
// why the fixture resets them around each test. Other cases cover an article without words, an
// output name that cannot be opened, and both size limits.
const std::uint32_t seed = 7;
const char headingText[] = "Simulate the typing of this word:";

// What typing `words` one after another shows and types from the current
// generator state: per word an empty line, the heading, the trace and an
// empty line on the console, and the typed word.
struct DirectTyping {
  std::string console;
  std::vector<std::string> typed;
};

// Continues from wherever the generator stands, so a caller that compares with an earlier run must
// call seedDraws(seed) first. Words must come in article order, as each one starts from the draws
// the previous one left.
DirectTyping typeWordsDirectly(const std::vector<std::string>& words) {
  DirectTyping result;
  for (const std::string& word : words) {
    // Must match the wordCapacity typeArticle uses: 100 characters hold 99 letters and the NUL.
    // With another size, long typings would be cut at a different place.
    char typed[100];
    CapturedOutput captured;
    typeOneWord(testDraws(), word.c_str(), typed, true, 100);
    result.console += "\n" + std::string(headingText) + word + "\n" + captured.text() + "\n";
    result.typed.push_back(typed);
  }
  return result;
}

std::string comparisonLine(const std::string& word, const std::string& typed) {
  return "Try to type the word:" + word + "\t\t and/but we get the word\t" + typed;
}

class ArticleCorruptionTest : public ::testing::Test {
 protected:
  // The generator is seeded after the parameters are restored, so each test starts from the same
  // state whatever ran before it.
  void SetUp() override {
    testDraws().parameters = defaultModelParameters;
    seedDraws(seed);
    ASSERT_FALSE(folder_.path().empty());
    article_ = folder_.file("TalvoVision.txt");
    output_ = folder_.file("1_CorruptedTalvoVision.txt");
  }

  void TearDown() override { testDraws().parameters = defaultModelParameters; }

  // Runs typeArticle on the article and output names; returns the console.
  std::string corrupt(bool wordListAndComparisons) {
    CapturedOutput captured;
    typeArticle(testDraws(), output_.c_str(), article_.c_str(), wordListAndComparisons);
    return captured.text();
  }

  // With no words this is the heading line alone.
  std::string wordListText(const std::vector<std::string>& words) {
    std::string text = "List of words in the source article:" + article_ + "\n";
    for (const std::string& word : words) text += word + "\n";
    return text;
  }

  TempFolder folder_{"article"};
  std::string article_;
  std::string output_;
};

TEST_F(ArticleCorruptionTest, TypesEachWordIntoOneLowerCaseLine) {
  writeFile(article_, "The quick, brown FOX\n\tjumps over 42 lazy dogs.");
  // Words are split at blanks, tabs and newlines only; punctuation and capitals stay in the word
  // and in the console heading. Only the typed result is lower case.
  const std::vector<std::string> words = {"The",  "quick,", "brown", "FOX",  "jumps",
                                          "over", "42",     "lazy",  "dogs."};
  std::string console = corrupt(false);
  // corrupt() has used up draws, so the generator goes back to the start before the direct typing.
  seedDraws(seed);
  DirectTyping expected = typeWordsDirectly(words);
  EXPECT_EQ(console, expected.console);
  std::vector<std::string> lines = splitLines(readFile(output_));
  EXPECT_EQ(lines, expected.typed);
  for (const std::string& line : lines) EXPECT_TRUE(isTypedWord(line)) << line;
  EXPECT_EQ(articleWords(article_.c_str()), words);
}

TEST_F(ArticleCorruptionTest, TraceOnListsTheWordsAndAddsComparisonLines) {
  writeFile(article_, "his right\n");
  std::string console = corrupt(true);
  seedDraws(seed);
  DirectTyping expected = typeWordsDirectly({"his", "right"});
  // The whole list comes before the first typed word, not word by word.
  EXPECT_EQ(console, wordListText({"his", "right"}) + expected.console);
  std::vector<std::string> expectedLines = {
      expected.typed[0], comparisonLine("his", expected.typed[0]), expected.typed[1],
      comparisonLine("right", expected.typed[1])};
  EXPECT_EQ(splitLines(readFile(output_)), expectedLines);
}

// Without words the output file is still created, or emptied.
TEST_F(ArticleCorruptionTest, ArticleWithoutWordsLeavesAnEmptyOutputFile) {
  struct Case {
    const char* name;
    bool articleExists;
    bool wordListAndComparisons;
  };
  const Case cases[] = {
      {"empty article", true, false},
      {"missing article", false, false},
      {"missing article, word list on", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(article_);
    if (c.articleExists) writeFile(article_, "");
    // Old content shows that opening for writing empties the file even when no word follows.
    writeFile(output_, "a former corruption\n");
    std::string expected =
        c.articleExists ? "" : "cannot open the vocabulary file:" + article_ + "\n";
    if (c.wordListAndComparisons) expected += wordListText({});
    EXPECT_EQ(corrupt(c.wordListAndComparisons), expected);
    EXPECT_TRUE(std::filesystem::is_regular_file(output_));
    EXPECT_EQ(std::filesystem::file_size(output_), 0u);
  }
}

TEST_F(ArticleCorruptionTest, OutputNameTakenByAFolderTypesNothing) {
  writeFile(article_, "his right\n");
  // A folder of that name makes fopen fail in write mode.
  output_ = folder_.file("taken");
  std::filesystem::create_directory(output_);
  for (bool wordListAndComparisons : {false, true}) {
    SCOPED_TRACE(wordListAndComparisons);
    seedDraws(seed);
    // The list still appears, because typeArticle prints it before it opens the output file.
    std::string expected = wordListAndComparisons ? wordListText({"his", "right"}) : "";
    expected += "cannot open the corruptedMessageFile file:" + output_ + "\n";
    EXPECT_EQ(corrupt(wordListAndComparisons), expected);
    // The next value equals the first one after seeding only if the failed call drew nothing.
    int valueAfterCall = nextDrawValue();
    seedDraws(seed);
    EXPECT_EQ(valueAfterCall, nextDrawValue()) << "no draw consumed";
  }
}

// The article's words and their NULs may take 19998 characters: 6665 words
// "ab" take 19995, and "abc" with its NUL would make 19999. The rest of the
// article is not typed.
TEST_F(ArticleCorruptionTest, ArticleLargerThanTheBufferTypesTheWordsThatFitted) {
  const int wordsThatFit = 6665;
  std::string article;
  for (int i = 0; i < wordsThatFit; ++i) article += "ab ";
  article += "abc";
  // One more "ab" would fit exactly, 19995 + 3 = 19998, so the count also shows that reading ends
  // at "abc" instead of skipping it.
  for (int i = 0; i < 100; ++i) article += " ab";
  writeFile(article_, article);
  std::string console = corrupt(false);
  std::string head = "Not enough buffer space to read the entire vocabulary\n\n" +
                     std::string(headingText) + "ab\n";
  EXPECT_EQ(console.substr(0, head.size()), head);
  EXPECT_EQ(splitLines(readFile(output_)).size(), static_cast<size_t>(wordsThatFit));
  CapturedOutput captured;
  EXPECT_EQ(articleWords(article_.c_str()), std::vector<std::string>(wordsThatFit, "ab"));
  EXPECT_EQ(captured.text(), "Not enough buffer space to read the entire vocabulary\n");
}

TEST_F(ArticleCorruptionTest, TypedLineStopsAt99Letters) {
  // With no chance of moving on, typing a word ends only when its buffer is full, even for the
  // one-letter "a".
  setMoveOn(testDraws().parameters, 0.0);
  writeFile(article_, "a bc");
  std::string console = corrupt(false);
  std::vector<std::string> lines = splitLines(readFile(output_));
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 99u);
  size_t firstMessage = console.find("The output buffer is out of space.");
  ASSERT_NE(firstMessage, std::string::npos);
  // Searching from one past the first match demands a second message, as both words fill their
  // buffers.
  EXPECT_NE(console.find("The output buffer is out of space.", firstMessage + 1),
            std::string::npos);
}

}  // namespace

}  // namespace typosim
