// Fuzzes reading an article and typing its words: arbitrary bytes become the
// article file, whose words go through typeOneWord at one parameter set.
//
// Input layout: the first byte picks the parameter set (low 7 bits, modulo
// the number of sets) and, with its top bit, repeats the rest of the input
// until the article overflows the vocabulary buffer. The rest is the
// article. Checks that the words read are the article's tokens in order and
// that every typed word is 1 to 99 letters 'a' to 'z'.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/article_files.h"
#include "models/parameters.h"
#include "models/typist_draws.h"
#include "simulation/article_corruption.h"
#include "simulation/capacities.h"
#include "simulation/console_warnings.h"
#include "simulation/vocabulary_reader.h"
#include "simulation/word_typing.h"
#include "testing/null_output.h"
#include "testing/temp_folder.h"

namespace typosim {

namespace {

// Words typed per execution, so that P_moveOn 0 (every word runs to the
// capacity limit) keeps an execution short.
const int maxTypedWords = 24;
// A repeated article grows to this many bytes, past the buffer's 19998.
const size_t repeatedArticleSize = 20500;
// What the vocabulary buffer holds before the reader runs.
const char untouched = '\x7f';

NullBuffer nullBuffer;
std::string articlePath;

const int parameterSetCount = 6;

// The default parameters, then the odd ones, each changing one probability
// (with its complement) or one power coefficient.
ModelParameters parameterSet(int index) {
  ModelParameters p = defaultModelParameters;
  switch (index) {
    case 1:
      p.P_hit = 0.0;
      break;
    case 2:
      p.P_hit = 1.0;
      break;
    case 3:
      p.deg_kb = 0.0;
      break;
    case 4:
      p.deg_kb = 0.5;
      break;
    case 5:
      p.P_moveOn = 0.0;
      break;
    default:
      break;
  }
  p.P_miss = 1.0 - p.P_hit;
  p.P_repeat = 1.0 - p.P_moveOn;
  return p;
}

// Aborts, naming the invariant, unless `condition` holds.
void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

bool separatesWords(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\0';
}

// The article's tokens as the reader must store them: split at white space
// and NUL, each cut at 99 characters, stopping at the first one that does
// not fit the buffer.
std::vector<std::string> expectedWords(const std::string& article) {
  std::vector<std::string> words;
  size_t used = 0;
  size_t i = 0;
  while (i < article.size()) {
    while (i < article.size() && separatesWords(article[i])) ++i;
    if (i == article.size()) break;
    std::string word;
    for (; i < article.size() && !separatesWords(article[i]); ++i) {
      if (word.size() < static_cast<size_t>(maxWordLength)) word += article[i];
    }
    if (word.size() + used >= static_cast<size_t>(articleReadCapacity - 1)) break;
    used += word.size() + 1;
    words.push_back(word);
  }
  return words;
}

// The words that readVocabulary left in `buffer`, checked to lie within its
// first articleReadCapacity - 1 characters, with every character after them untouched.
std::vector<std::string> storedWords(const std::vector<char>& vocabulary, int wordCount) {
  const char* buffer = vocabulary.data();
  check(wordCount >= 0, "negative word count");
  std::vector<std::string> words;
  size_t position = 0;
  for (int i = 0; i < wordCount; ++i) {
    check(position < static_cast<size_t>(articleReadCapacity - 1), "word starts past the buffer");
    size_t length = strnlen(buffer + position, articleReadCapacity - 1 - position);
    check(position + length < static_cast<size_t>(articleReadCapacity - 1),
          "word not ended in the buffer");
    check(length >= 1 && length <= static_cast<size_t>(maxWordLength), "stored word length");
    words.emplace_back(buffer + position, length);
    position += length + 1;
  }
  for (size_t i = position; i < vocabulary.size(); ++i) {
    check(vocabulary[i] == untouched, "buffer written past the stored words");
  }
  return words;
}

// Replaces the temporary article file's contents with `article`.
void writeArticle(const std::string& article) {
  FILE* file = std::fopen(articlePath.c_str(), "wb");
  check(file != nullptr, "cannot create the article file");
  check(std::fwrite(article.data(), 1, article.size(), file) == article.size(),
        "cannot write the article file");
  check(std::fclose(file) == 0, "cannot close the article file");
}

// Aborts unless `typed` is 1 to 99 letters 'a' to 'z' and a NUL.
void checkTypedWord(const char* typed) {
  size_t length = strnlen(typed, wordCapacity);
  check(length >= 1 && length <= static_cast<size_t>(maxWordLength), "typed word length");
  for (size_t i = 0; i < length; ++i) {
    check(typed[i] >= 'a' && typed[i] <= 'z', "typed character not a lower-case letter");
  }
}

// The article that `data` stands for (see the input layout above).
std::string articleOf(const uint8_t* data, size_t size) {
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!(data[0] & 0x80) || body.empty()) return body;
  std::string article;
  while (article.size() < repeatedArticleSize) article += body;
  return article;
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace typosim;
  std::cout.rdbuf(&nullBuffer);
  // Removed with its article when the fuzzer exits.
  static TempFolder folder("typosim-article");
  check(!folder.path().empty(), "cannot create a temporary folder");
  articlePath = folder.file(articleFileName);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace typosim;
  if (size == 0) return 0;
  std::string article = articleOf(data, size);
  writeArticle(article);
  static ConsoleWarnings console;
  DrawState draws;
  draws.parameters = parameterSet((data[0] & 0x7f) % parameterSetCount);
  draws.warnings = &console;

  std::vector<char> vocabulary(articleBufferSize, untouched);
  int wordCount = readVocabulary(vocabulary.data(), articleReadCapacity, articlePath.c_str());
  std::vector<std::string> words = storedWords(vocabulary, wordCount);
  check(words == expectedWords(article), "stored words differ from the article's tokens");

  char typed[wordCapacity];
  for (size_t i = 0; i < words.size() && i < static_cast<size_t>(maxTypedWords); ++i) {
    std::memset(typed, 'X', sizeof typed);
    typeOneWord(draws, words[i].c_str(), typed, true, wordCapacity);
    checkTypedWord(typed);
  }
  return 0;
}
