// Fuzzes the pair lines of score and fit: arbitrary bytes, split at each
// newline, are read as pairs, and each pair is scored as score scores it.
//
// The first byte picks letters only (fit's reading, its low bit) and the
// keyboard (QWERTY with swaps, its next bit). A line that reads gives two
// fields of 1 to 99 bytes, with no tab and no capital, and of letters a-z
// alone when letters only were asked for; a fault's message, escaped,
// holds printable ASCII alone. In the realised tables each pair's
// log-probability is a number at most 0, -inf when the typing holds a byte
// other than a-z. The model's tables are distributions for a wanted word of
// letters (for other codes they are not, and their products may overflow),
// so there the model's log-probability is a number at most 0 too, -inf
// exactly when the alignment is empty, and the alignment has one state per
// typed byte, each a letter of the wanted word.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "models/channel_tables.h"
#include "models/keyboard_layout.h"
#include "models/message_text.h"
#include "models/typing_probability.h"
#include "models/typist_parameters.h"
#include "typolab/layout_file.h"
#include "typolab/pair_lines.h"

namespace typosim {

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "pair_lines_fuzzer: invariant broken: %s\n", what);
  std::abort();
}

bool isLetters(const std::string& text) {
  for (char c : text) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

void checkFields(const std::string& wanted, const std::string& typed, bool lettersOnly) {
  for (const std::string* field : {&wanted, &typed}) {
    if (field->empty() || field->size() > static_cast<size_t>(maxWordLength)) {
      fail("a field of the wrong length");
    }
    for (char c : *field) {
      if (c == '\t' || (c >= 'A' && c <= 'Z')) fail("a tab or a capital in a field");
    }
    if (lettersOnly && !isLetters(*field)) fail("a field not of letters");
  }
}

void checkMessage(const std::string& fault) {
  for (char c : escapedForMessage(fault)) {
    if (c < 0x20 || c > 0x7e) fail("a message byte a terminal would act on");
  }
}

void checkScores(ChannelTables& model, ChannelTables& realised, const std::string& wanted,
                 const std::string& typed) {
  TrellisTables word;
  prepareWord(realised, wanted, &word);
  double realisedLog = logProbabilityOfTyping(word, typed);
  prepareWord(model, wanted, &word);
  double modelLog = logProbabilityOfTyping(word, typed);
  StatePath path = mostLikelyStates(word, typed);
  if (!(realisedLog <= 1e-9)) fail("a realised log-probability not a number at most 0");
  if (!isLetters(typed) && realisedLog != -INFINITY) fail("a byte other than a-z typed");
  if (!isLetters(wanted)) return;
  if (!(modelLog <= 1e-9)) fail("a model log-probability not a number at most 0");
  if (!isLetters(typed) && modelLog != -INFINITY) fail("a byte other than a-z typed");
  if ((modelLog == -INFINITY) != path.states.empty()) fail("an alignment without a score");
  if (!path.states.empty() && path.states.size() != typed.size()) fail("an alignment too short");
  for (int state : path.states) {
    if (state < 0 || state >= static_cast<int>(wanted.size())) fail("a state off the word");
  }
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace typosim;
  if (size == 0) return 0;
  bool lettersOnly = (data[0] & 1) != 0;
  TypistParameters parameters;
  if ((data[0] & 2) != 0) {
    std::string error;
    if (!layoutByName("qwerty", "", &parameters.keyboard, &error)) fail("qwerty");
    parameters.P_swap = 0.1;
  }
  ChannelTables model, realised;
  startChannelTables(parameters, TableFlavour::kModel, &model);
  startChannelTables(parameters, TableFlavour::kRealised, &realised);
  std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string wanted, typed;
    std::string fault =
        parsePairLine(input.substr(start, end - start), lettersOnly, &wanted, &typed);
    if (!fault.empty()) {
      checkMessage(fault);
    } else {
      checkFields(wanted, typed, lettersOnly);
      checkScores(model, realised, wanted, typed);
    }
    start = end + 1;
  }
  return 0;
}
