// Fuzzes the corrector against scoring every word: a small lexicon with
// counts weighed by a prior weight, parameters at ordinary and edge values, and a typed word; the
// pruned search must list the very words, order and score bits that
// scoring every word lists, with each of its choices of second bound, and
// a shorter list must be the start of a longer one.
//
// Input layout: byte 0 picks deg_sp (bits 0-2), P_hit (bits 3-4), the
// realised flavour (bit 5), QWERTY in place of the ring (bit 6) and swaps
// (bit 7); byte 1 picks P_moveOn (bits 0-1), deg_kb (bits 2-3), P_swap
// (bits 4-5) and P_insert (bits 6-7, 0 for none); byte 2 the list's length
// k (1 to 16, bits 0-3) and the prior's weight (bits 4-5: 1, 0, 0.35 or the
// most). The rest is lines: the first the typed word (cut at 24 bytes), each
// other a lexicon word (cut at 30 bytes, taken as it stands, so words that
// are not a-z are left out by the lexicon) with, after a space, its count
// (1 to 999999; 1 without). At most 48 lexicon lines are read.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "models/channel_tables.h"
#include "models/corrector.h"
#include "models/keyboard_layout.h"
#include "models/lexicon.h"
#include "models/parameters.h"
#include "models/typist_parameters.h"
#include "testing/same_bits.h"

namespace typosim {

namespace {

const size_t kMostTypedBytes = 24;
const size_t kMostWordBytes = 30;
const size_t kMostWords = 48;
const int kMostK = 16;  // a power of 2: k takes the low bits of byte 2
// The longer list each list is compared with the start of.
const int kLongerBy = 7;

// The power coefficients above 0, as typolab takes them, down to where
// the plain powers would overflow.
const double degSpChoices[8] = {
    defaultModelParameters.deg_sp, 0.001, 1e-300, 0.7, 4.0, 30.0, 300.0, 1e300};
const double hitChoices[4] = {defaultModelParameters.P_hit, 0.0, 1.0, 0.97};
const double moveOnChoices[4] = {defaultModelParameters.P_moveOn, 0.2, 1.0, 0.0};
const double degKbChoices[4] = {defaultModelParameters.deg_kb, 1e-30, 0.5, 12.0};
const double swapChoices[4] = {0.05, 0.5, 1.0, 1e-9};
const double insertChoices[4] = {0.0, 0.05, 0.5, 1e-9};
const double weightChoices[4] = {1.0, 0.0, 0.35, kMaxPriorWeight};

// Aborts, naming the invariant, unless `condition` holds.
void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The parameters that the first two bytes pick; choice 0 leaves the
// default (whose complements are not quite 1 minus the value).
TypistParameters parametersOf(uint8_t first, uint8_t second) {
  TypistParameters typist;
  typist.model.deg_sp = degSpChoices[first & 7];
  if ((first >> 3) & 3) setHit(typist.model, hitChoices[(first >> 3) & 3]);
  if (second & 3) setMoveOn(typist.model, moveOnChoices[second & 3]);
  typist.model.deg_kb = degKbChoices[(second >> 2) & 3];
  if (first & 0x40) {
    typist.keyboard.name = "qwerty";
    typist.keyboard.ring = false;
    typist.keyboard.layout = usQwertyLayout();
  }
  if (first & 0x80) typist.P_swap = swapChoices[(second >> 4) & 3];
  typist.insert.P_insert = insertChoices[(second >> 6) & 3];
  return typist;
}

// A lexicon line's word and count (see the input layout above).
std::pair<std::string, double> countedWord(const std::string& line) {
  size_t space = line.find(' ');
  std::string word = line.substr(0, std::min(space, kMostWordBytes));
  double count = 1.0;
  if (space != std::string::npos) {
    long digits = std::strtol(line.c_str() + space + 1, nullptr, 10);
    if (digits >= 1 && digits <= 999999) count = static_cast<double>(digits);
  }
  return {word, count};
}

// Aborts unless the two lists hold the same words with the same score bits.
void checkSame(const std::vector<Correction>& a, const std::vector<Correction>& b, size_t length,
               const char* what) {
  check(a.size() >= length && b.size() >= length, what);
  for (size_t i = 0; i < length; ++i) {
    check(a[i].word == b[i].word && sameBits(a[i].logScore, b[i].logScore), what);
  }
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace typosim;
  if (size < 3) return 0;
  TypistParameters typist = parametersOf(data[0], data[1]);
  TableFlavour flavour = (data[0] & 0x20) ? TableFlavour::kRealised : TableFlavour::kModel;
  int k = 1 + (data[2] & (kMostK - 1));
  double weight = weightChoices[(data[2] >> 4) & 3];
  std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  size_t end = rest.find('\n');
  std::string typed = rest.substr(0, std::min(end, kMostTypedBytes));
  std::vector<std::pair<std::string, double>> counted;
  while (end != std::string::npos && counted.size() < kMostWords) {
    size_t start = end + 1;
    end = rest.find('\n', start);
    size_t lineLength = end == std::string::npos ? std::string::npos : end - start;
    counted.push_back(countedWord(rest.substr(start, lineLength)));
  }

  Lexicon lexicon;
  buildLexicon(counted, &lexicon, weight);
  Corrector corrector(lexicon, typist, flavour);
  std::vector<Correction> exhaustive = corrector.correctExhaustively(typed, k + kLongerBy);
  for (const Correction& correction : exhaustive) {
    check(!std::isnan(correction.logScore), "a score not a number");
  }
  std::vector<Correction> longer = corrector.correct(typed, k + kLongerBy);
  check(longer.size() == exhaustive.size(), "the longer pruned list's length");
  checkSame(longer, exhaustive, exhaustive.size(), "the longer pruned list");
  size_t length = std::min(static_cast<size_t>(k), exhaustive.size());
  const double switches[3] = {CorrectorOptions().endingsAfterStates, 0.0,
                              std::numeric_limits<double>::infinity()};
  for (double endingsAfterStates : switches) {
    Corrector switching(lexicon, typist, flavour, CorrectorOptions{endingsAfterStates});
    std::vector<Correction> pruned = switching.correct(typed, k);
    check(pruned.size() == length, "the pruned list's length");
    checkSame(pruned, exhaustive, length, "the pruned list is not scoring every word's start");
  }
  return 0;
}
