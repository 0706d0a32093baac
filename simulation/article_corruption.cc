// Typing every word of an article into a corrupted message file.
#include "simulation/article_corruption.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "console/console_line.h"
#include "simulation/capacities.h"
#include "simulation/vocabulary_reader.h"
#include "simulation/word_typing.h"

namespace typosim {

namespace {

// Pointers to the `wordCount` NUL-ended words that lie one after another in
// `vocabularyBuffer`.
std::vector<const char*> makeWordList(const char* vocabularyBuffer, int wordCount) {
  std::vector<const char*> wordList;
  const char* word = vocabularyBuffer;
  for (int i = 0; i < wordCount; ++i) {
    wordList.push_back(word);
    word += std::strlen(word) + 1;
  }
  return wordList;
}

void printWordList(const char* sourceFile, const std::vector<const char*>& wordList) {
  std::cout << "List of words in the source article:" << sourceFile << std::endl;
  for (const char* word : wordList) std::cout << word << std::endl;
}

// Ends a line of `file` with `text` and a newline, then flushes it: the
// line goes to the system in one write, the file's buffer being empty after
// every line. Returns whether all of it got there.
bool endFileLine(std::FILE* file, const char* text) {
  return std::fputs(text, file) >= 0 && std::fputc('\n', file) != EOF && std::fflush(file) == 0;
}

// Writes the line that compares the wanted `word` with the `typed` one.
bool writeComparisonLine(std::FILE* file, const char* word, const char* typed) {
  return std::fputs("Try to type the word:", file) >= 0 && std::fputs(word, file) >= 0 &&
         std::fputs("\t\t and/but we get the word\t", file) >= 0 && endFileLine(file, typed);
}

// Types one article word, showing its typing on the console, and writes the
// typed word (and with `comparisonLine` the comparison line) to `file`.
// Returns whether its lines were written.
bool typeArticleWord(DrawState& draws, const char* word, bool comparisonLine, std::FILE* file) {
  char wordBuffer[wordCapacity];
  ConsoleLine line;
  endConsoleLine(line);
  appendText(line, "Simulate the typing of this word:");
  appendText(line, word);
  endConsoleLine(line);
  typeOneWord(draws, word, wordBuffer, /*traceOn=*/true, wordCapacity);
  endConsoleLine(line);
  if (!endFileLine(file, wordBuffer)) return false;
  return !comparisonLine || writeComparisonLine(file, word, wordBuffer);
}

void reportWriteFailure(const char* corruptedMessageFile) {
  std::cout << "cannot write the corruptedMessageFile file:" << corruptedMessageFile << std::endl;
}

}  // namespace

void typeArticle(DrawState& draws, const char* corruptedMessageFile, const char* sourceFile,
                 bool traceOn) {
  char vocabularyBuffer[articleBufferSize];
  int wordCount = readVocabulary(vocabularyBuffer, articleReadCapacity, sourceFile);
  std::vector<const char*> wordList = makeWordList(vocabularyBuffer, wordCount);
  if (traceOn) printWordList(sourceFile, wordList);
  std::FILE* corruptedMessageFileHandle = std::fopen(corruptedMessageFile, "w");
  if (corruptedMessageFileHandle == nullptr) {
    std::cout << "cannot open the corruptedMessageFile file:" << corruptedMessageFile << std::endl;
    return;
  }
  bool written = true;
  for (size_t i = 0; written && i < wordList.size(); ++i) {
    written = typeArticleWord(draws, wordList[i], traceOn, corruptedMessageFileHandle);
  }
  bool closed = std::fclose(corruptedMessageFileHandle) == 0;
  if (!written || !closed) reportWriteFailure(corruptedMessageFile);
}

std::vector<std::string> articleWords(const char* sourceFile) {
  std::vector<char> vocabularyBuffer(articleBufferSize);
  int wordCount = readVocabulary(vocabularyBuffer.data(), articleReadCapacity, sourceFile);
  std::vector<const char*> wordList = makeWordList(vocabularyBuffer.data(), wordCount);
  return std::vector<std::string>(wordList.begin(), wordList.end());
}

}  // namespace typosim
