// Fuzzes the reader of the lexicon index: arbitrary bytes are read as an
// index, and when they are taken, typed words are corrected against the
// lexicon read in place, under AddressSanitizer, so that any read the
// checks let through outside the bytes is caught.
//
// Input layout: the first byte's bit 0 asks for the checksum to be set to
// that of the bytes (so that mutations reach the checks of the directory
// and the structure rather than stop at the sum), bit 1 for swaps (P_swap
// 0.05, the letter bounds' search), bits 2 to 4 for the number of words
// listed less one; the rest is the index. Checks that the bytes are refused
// with a fault or give words of 1 to 99 letters a-z, sorted and distinct,
// and that the corrections are at most that many words of the lexicon,
// best first, each with a finite log score.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "models/corrector.h"
#include "models/parameters.h"
#include "models/typist_parameters.h"
#include "typolab/lexicon_index.h"
#include "typolab/mapped_file.h"

namespace typosim {

namespace {

// Aborts, naming the invariant, unless `condition` holds.
void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Where an index keeps its checksum, and the first byte it covers.
constexpr std::size_t kChecksumAt = 24;
constexpr std::size_t kChecksumFrom = 32;

void checkWords(const Lexicon& lexicon) {
  for (int w = 0; w < lexicon.wordCount(); ++w) {
    const char* word = lexicon.word(w);
    std::size_t length = std::strlen(word);
    check(length >= 1 && length <= static_cast<std::size_t>(maxWordLength), "word length");
    check(std::all_of(word, word + length, [](char c) { return c >= 'a' && c <= 'z'; }),
          "a word not of letters a-z");
    check(w == 0 || std::strcmp(lexicon.word(w - 1), word) < 0, "words not sorted and distinct");
    check(std::isfinite(lexicon.logPrior(w)), "prior");
  }
}

void checkCorrections(const Lexicon& lexicon, const std::vector<Correction>& corrections, int top) {
  check(corrections.size() <= static_cast<std::size_t>(top), "more corrections than asked for");
  for (std::size_t i = 0; i < corrections.size(); ++i) {
    check(corrections[i].word >= 0 && corrections[i].word < lexicon.wordCount(), "word index");
    check(!std::isnan(corrections[i].logScore), "log score");
    check(i == 0 || corrections[i - 1].logScore >= corrections[i].logScore, "not best first");
  }
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace typosim;
  if (size == 0) return 0;
  bool reseal = (data[0] & 1) != 0;
  bool swaps = (data[0] & 2) != 0;
  int top = 1 + ((data[0] >> 2) & 7);
  std::vector<unsigned char> bytes(data + 1, data + size);
  if (reseal && bytes.size() >= kChecksumFrom && bytes.size() % 8 == 0) {
    std::uint64_t sum = lexiconIndexChecksum(&bytes[kChecksumFrom], bytes.size() - kChecksumFrom);
    std::memcpy(&bytes[kChecksumAt], &sum, 8);
  }
  // Exactly the bytes, in memory of their own, so that a read past them is
  // caught.
  std::shared_ptr<const MappedFile> copy = MappedFile::copyOf(bytes.data(), bytes.size());
  Lexicon lexicon;
  std::string fault;
  bool taken = viewLexiconIndex(copy->data(), copy->size(), &lexicon, &fault);
  check(taken == fault.empty(), "taken and fault disagree");
  check(taken == (lexicon.wordCount() > 0), "taken and words disagree");
  if (!taken) return 0;
  lexicon.storage = copy;
  checkWords(lexicon);
  TypistParameters typist = TypistParameters(defaultModelParameters);
  if (swaps) typist.P_swap = 0.05;
  Corrector corrector(lexicon, typist);
  for (const char* typed : {"teh", "hsi", "q", "abcdefgh"}) {
    checkCorrections(lexicon, corrector.correct(typed, top), top);
  }
  return 0;
}
