// Reading the words of an article file into one buffer.
#include "simulation/vocabulary_reader.h"

#include <cstring>
#include <fstream>
#include <iostream>

namespace {

bool separatesWords(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\0';
}

// Skips separators, then takes the characters up to the next separator or the
// end of the file into wordBuffer, keeping at most 99 of them. Meeting the end
// of the file before a character stores the empty word.
void extractWord(std::istream& file, char wordBuffer[articleWordCapacity]) {
  int c = file.get();
  while (c != EOF && separatesWords(c)) c = file.get();
  int length = 0;
  for (; c != EOF && !separatesWords(c); c = file.get()) {
    if (length < articleWordCapacity - 1) wordBuffer[length++] = static_cast<char>(c);
  }
  wordBuffer[length] = '\0';
}

// Whether the last read failed for another reason than the end of the file.
bool readFailed(const std::istream& file) { return file.bad() || (file.fail() && !file.eof()); }

}  // namespace

int readVocabulary(char* vocabularyBuffer, int bufferSize, const char* fileName) {
  std::ifstream vocabularyFileHandle(fileName);
  if (!vocabularyFileHandle) {
    std::cout << "cannot open the vocabulary file:" << fileName << std::endl;
    return 0;
  }
  int wordCount = 0;
  int usedLength = 0;
  char wordBuffer[articleWordCapacity];
  while (!vocabularyFileHandle.eof()) {
    extractWord(vocabularyFileHandle, wordBuffer);
    if (readFailed(vocabularyFileHandle)) {
      std::cout << "cannot read the vocabulary file:" << fileName << std::endl;
      return wordCount;
    }
    int length = static_cast<int>(std::strlen(wordBuffer));
    if (length + usedLength >= bufferSize - 1) {
      std::cout << "Not enough buffer space to read the entire vocabulary" << std::endl;
      return wordCount;
    }
    if (length == 0) continue;
    std::memcpy(vocabularyBuffer + usedLength, wordBuffer, length + 1);
    usedLength += length + 1;
    wordCount += 1;
  }
  return wordCount;
}
