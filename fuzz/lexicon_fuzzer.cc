// Fuzzes the lexicon file of typolab correct: arbitrary bytes become the
// lexicon, read and built as typolab reads and builds it, with or without
// counts, and one typed word is corrected against it.
//
// Input layout: the first byte's bit 0 asks for counts, bit 1 for swaps
// (P_swap 0.05), bits 2 to 4 for the number of words listed less one. The
// bytes up to the first newline after it are the typed word (folded to
// lower case, cut to maxTypedLength characters: the lexicon is what is
// fuzzed here, and long typings only slow the search); the rest is the
// lexicon file. Checks
// that the file is refused or gives words, each 1 to 99 letters a-z, sorted
// and distinct, and that the corrections are at most that many words of the
// lexicon, best first, each with a finite log score of at most 0.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "models/corrector.h"
#include "models/parameters.h"
#include "models/typist_parameters.h"
#include "testing/temp_folder.h"
#include "typolab/exit_status.h"
#include "typolab/lexicon_file.h"
#include "typolab/pair_lines.h"

namespace typosim {

namespace {

const size_t maxTypedLength = 12;

std::string lexiconPath;

// Aborts, naming the invariant, unless `condition` holds.
void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Replaces the temporary lexicon file's contents with `text`.
void writeLexicon(const char* text, size_t size) {
  FILE* file = std::fopen(lexiconPath.c_str(), "wb");
  check(file != nullptr, "cannot create the lexicon file");
  check(std::fwrite(text, 1, size, file) == size, "cannot write the lexicon file");
  check(std::fclose(file) == 0, "cannot close the lexicon file");
}

void checkWords(const Lexicon& lexicon) {
  for (int w = 0; w < lexicon.wordCount(); ++w) {
    const char* word = lexicon.word(w);
    size_t length = std::strlen(word);
    check(length >= 1 && length <= static_cast<size_t>(maxWordLength), "word length");
    check(std::all_of(word, word + length, [](char c) { return c >= 'a' && c <= 'z'; }),
          "a word not of letters a-z");
    check(w == 0 || std::strcmp(lexicon.word(w - 1), word) < 0, "words not sorted and distinct");
    check(lexicon.logPrior(w) <= 0.0 && std::isfinite(lexicon.logPrior(w)), "prior");
  }
}

void checkCorrections(const Lexicon& lexicon, const std::vector<Correction>& corrections, int top) {
  check(corrections.size() <= static_cast<size_t>(top), "more corrections than asked for");
  for (size_t i = 0; i < corrections.size(); ++i) {
    check(corrections[i].word >= 0 && corrections[i].word < lexicon.wordCount(), "word index");
    check(std::isfinite(corrections[i].logScore) && corrections[i].logScore <= 1e-9, "log score");
    check(i == 0 || corrections[i - 1].logScore >= corrections[i].logScore, "not best first");
  }
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace typosim;
  // Removed with its lexicon when the fuzzer exits.
  static TempFolder folder("typosim-lexicon");
  check(!folder.path().empty(), "cannot create a temporary folder");
  lexiconPath = folder.file("lexicon.txt");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace typosim;
  if (size == 0) return 0;
  bool counts = (data[0] & 1) != 0;
  bool swaps = (data[0] & 2) != 0;
  int top = 1 + ((data[0] >> 2) & 7);
  const char* rest = reinterpret_cast<const char*>(data) + 1;
  const char* newline = static_cast<const char*>(std::memchr(rest, '\n', size - 1));
  const char* lexiconText = newline != nullptr ? newline + 1 : rest + (size - 1);
  std::string typed(rest, lexiconText - rest - (newline != nullptr ? 1 : 0));
  typed = foldedToLowerCase(typed.substr(0, maxTypedLength));
  writeLexicon(lexiconText, size - 1 - static_cast<size_t>(lexiconText - rest));

  Lexicon lexicon;
  int status = readLexiconFile(lexiconPath, LexiconReading{counts, nullptr, 1.0}, &lexicon);
  check(status == kStatusSuccess || status == kStatusUsage, "status");
  check((status == kStatusSuccess) == (lexicon.wordCount() > 0), "status and words disagree");
  checkWords(lexicon);
  if (status != kStatusSuccess) return 0;
  // The model at the defaults, without swaps or with.
  TypistParameters typist = TypistParameters(defaultModelParameters);
  if (swaps) typist.P_swap = 0.05;
  Corrector corrector(lexicon, typist);
  checkCorrections(lexicon, corrector.correct(typed, top), top);
  return 0;
}
