// Typing every word of an article into a corrupted message file.
#include "simulation/article_corruption.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "console/console_line.h"
#include "simulation/vocabulary_reader.h"
#include "simulation/word_typing.h"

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

// Writes `text` and a newline to `file`, then flushes it; returns whether all
// of it reached the system.
bool writeFileLine(std::ofstream& file, const char* text) {
  std::streambuf* buffer = file.rdbuf();
  std::streamsize length = static_cast<std::streamsize>(std::strlen(text));
  return buffer->sputn(text, length) == length && buffer->sputc('\n') != EOF &&
         buffer->pubsync() == 0;
}

// Types one article word, showing its typing on the console, and writes the
// typed word (and with `traceOn` the comparison line) to `file`. Returns
// whether every write to `file` so far has succeeded.
bool typeArticleWord(const char* word, bool traceOn, std::ofstream& file) {
  char wordBuffer[typedWordCapacity];
  ConsoleLine line;
  endConsoleLine(line);
  appendText(line, "Simulate the typing of this word:");
  appendText(line, word);
  endConsoleLine(line);
  typeOneWord(word, wordBuffer, true, typedWordCapacity);
  endConsoleLine(line);
  if (!writeFileLine(file, wordBuffer)) return false;
  if (traceOn) {
    file << "Try to type the word:" << word << "\t\t and/but we get the word\t" << wordBuffer
         << std::endl;
  }
  return file.good();
}

void reportWriteFailure(const char* corruptedMessageFile) {
  std::cout << "cannot write the corruptedMessageFile file:" << corruptedMessageFile << std::endl;
}

}  // namespace

void typeArticle(const char* corruptedMessageFile, const char* sourceFile, bool traceOn) {
  char vocabularyBuffer[vocabularyCapacity];
  int wordCount = readVocabulary(vocabularyBuffer, vocabularyBufferSize, sourceFile);
  std::vector<const char*> wordList = makeWordList(vocabularyBuffer, wordCount);
  if (traceOn) printWordList(sourceFile, wordList);
  std::ofstream corruptedMessageFileHandle(corruptedMessageFile);
  if (!corruptedMessageFileHandle) {
    std::cout << "cannot open the corruptedMessageFile file:" << corruptedMessageFile << std::endl;
    return;
  }
  for (const char* word : wordList) {
    if (!typeArticleWord(word, traceOn, corruptedMessageFileHandle)) {
      reportWriteFailure(corruptedMessageFile);
      return;
    }
  }
  corruptedMessageFileHandle.close();
  if (corruptedMessageFileHandle.fail()) reportWriteFailure(corruptedMessageFile);
}

std::vector<std::string> articleWords(const char* sourceFile) {
  std::vector<char> vocabularyBuffer(vocabularyCapacity);
  int wordCount = readVocabulary(vocabularyBuffer.data(), vocabularyBufferSize, sourceFile);
  std::vector<const char*> wordList = makeWordList(vocabularyBuffer.data(), wordCount);
  return std::vector<std::string>(wordList.begin(), wordList.end());
}
