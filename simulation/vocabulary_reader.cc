// Reading the words of an article file into one buffer.
#include "simulation/vocabulary_reader.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "simulation/capacities.h"

namespace typosim {

namespace {

// Bytes read from one article at most: a real article fills the vocabulary
// buffer long before, and an endless file (a device) is cut off here.
const long long articleByteLimit = 16LL << 20;
const int articleBlockSize = 64 << 10;

bool separatesWords(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\0';
}

// The bytes of an article file, read a block at a time, up to the byte limit.
struct ArticleStream {
  std::ifstream file;
  std::vector<char> block = std::vector<char>(articleBlockSize);
  std::streamsize position = 0;
  std::streamsize length = 0;
  long long bytesRead = 0;
  bool ended = false;    // next() has returned EOF
  bool failed = false;   // a read failed before the end of the file
  bool tooLong = false;  // the file goes on beyond the byte limit
};

// Reads the next block; false when none came (end, failure or the limit).
bool readBlock(ArticleStream& article) {
  if (article.bytesRead >= articleByteLimit) {
    article.tooLong = article.file.peek() != EOF;
    return false;
  }
  article.file.read(article.block.data(), articleBlockSize);
  article.length = article.file.gcount();
  article.position = 0;
  article.bytesRead += article.length;
  if (article.file.bad() || (article.file.fail() && !article.file.eof())) article.failed = true;
  return article.length > 0;
}

// The next byte of the article (0-255), or EOF once it has no more to give.
int next(ArticleStream& article) {
  if (article.position == article.length && !readBlock(article)) {
    article.ended = true;
    return EOF;
  }
  return static_cast<unsigned char>(article.block[article.position++]);
}

// Skips separators, then takes the characters up to the next separator or the
// end of the article into wordBuffer, keeping at most 99 of them. Meeting the
// end before a character stores the empty word.
void extractWord(ArticleStream& article, char wordBuffer[wordCapacity]) {
  int c = next(article);
  while (c != EOF && separatesWords(c)) c = next(article);
  int length = 0;
  for (; c != EOF && !separatesWords(c); c = next(article)) {
    if (length < maxWordLength) wordBuffer[length++] = static_cast<char>(c);
  }
  wordBuffer[length] = '\0';
}

}  // namespace

int readVocabulary(char* vocabularyBuffer, int bufferSize, const char* fileName) {
  ArticleStream article;
  article.file.open(fileName);
  if (!article.file) {
    std::cout << "cannot open the vocabulary file:" << fileName << std::endl;
    return 0;
  }
  int wordCount = 0;
  int usedLength = 0;
  char wordBuffer[wordCapacity];
  while (!article.ended) {
    extractWord(article, wordBuffer);
    if (article.failed) {
      std::cout << "cannot read the vocabulary file:" << fileName << std::endl;
      return wordCount;
    }
    int length = static_cast<int>(std::strlen(wordBuffer));
    if (article.tooLong || length + usedLength >= bufferSize - 1) {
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

}  // namespace typosim
