// Fuzzes typolab's parameters file reader: arbitrary bytes become the file.
//
// A file that reads holds a valid record: every value finite, the
// probabilities from 0 to 1 with their complements adding up to 1 at 6
// significant digits, the degrees above 0, P_swap and P_insert from 0 to 1,
// the inserted keys' weights and table summing to 1, a layout
// whose keys are finite and apart. Its record written with
// parametersFileText then reads back as the very same record, keyboard
// included. Layout files named by the input are looked for in a private
// folder holding one ("k.layout"); standard input is /dev/null, so that no
// name read from the input can wait on the terminal.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "models/keyboard_layout.h"
#include "models/typist_parameters.h"
#include "testing/temp_folder.h"
#include "typolab/layout_file.h"
#include "typolab/parameters_file.h"

namespace typosim {

namespace {

std::string folderPath;

void fail(const char* what) {
  std::fprintf(stderr, "parameters_file_fuzzer: invariant broken: %s\n", what);
  std::abort();
}

bool isProbability(double p) { return p >= 0.0 && p <= 1.0; }

bool sumsToOne(double p, double q) { return std::fabs(p + q - 1.0) <= 1e-5; }

void checkLayout(const KeyboardLayoutChoice& keyboard) {
  if (keyboard.ring) return;
  for (int p = 0; p < 26; ++p) {
    const KeyCentre& centre = keyboard.layout.centre[p];
    if (!(std::fabs(centre.x) <= layoutCoordinateLimit) ||
        !(std::fabs(centre.y) <= layoutCoordinateLimit)) {
      fail("a key off the layout's bounds");
    }
    for (int q = 0; q < p; ++q) {
      if (keyDistance(keyboard.layout, p, q) == 0.0) fail("two keys at one centre");
    }
  }
}

void checkRecord(const TypistParameters& typist) {
  const ModelParameters& m = typist.model;
  if (!isProbability(m.P_hit) || !isProbability(m.P_miss) || !isProbability(m.P_moveOn) ||
      !isProbability(m.P_repeat) || !isProbability(typist.P_swap) ||
      !isProbability(typist.insert.P_insert)) {
    fail("a probability outside 0 to 1");
  }
  const InsertedKeys& insert = typist.insert;
  double keys = 0.0;
  for (double key : insert.keys) keys += isProbability(key) ? key : 2.0;
  if (std::fabs(insert.next + insert.near + insert.table - 1.0) > 1e-9 ||
      std::fabs(keys - 1.0) > 1e-9) {
    fail("the inserted keys' weights or table do not sum to 1");
  }
  if (!sumsToOne(m.P_hit, m.P_miss) || !sumsToOne(m.P_moveOn, m.P_repeat)) {
    fail("a probability and its complement disagree");
  }
  if (!(m.deg_kb > 0.0) || !(m.deg_sp > 0.0) || !std::isfinite(m.deg_kb) ||
      !std::isfinite(m.deg_sp)) {
    fail("a degree not above 0 or not finite");
  }
  checkLayout(typist.keyboard);
}

bool sameRecord(const TypistParameters& a, const TypistParameters& b) {
  return std::memcmp(&a.model, &b.model, sizeof a.model) == 0 &&
         std::memcmp(&a.P_swap, &b.P_swap, sizeof a.P_swap) == 0 &&
         std::memcmp(&a.insert, &b.insert, sizeof a.insert) == 0 &&
         a.keyboard.name == b.keyboard.name && a.keyboard.ring == b.keyboard.ring &&
         std::memcmp(&a.keyboard.layout, &b.keyboard.layout, sizeof a.keyboard.layout) == 0;
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace typosim;
  static TempFolder folder("typolab-parameters-fuzz");
  if (folder.path().empty()) fail("mkdtemp");
  folderPath = folder.path();
  std::string layout;
  for (int p = 0; p < 26; ++p) {
    layout += std::string(1, static_cast<char>('a' + p)) + " " + std::to_string(p % 10) + " " +
              std::to_string(p / 10) + "\n";
  }
  if (!writeFile(folder.file("k.layout"), layout)) fail("k.layout");
  int null = open("/dev/null", O_RDONLY);
  if (null < 0 || dup2(null, STDIN_FILENO) < 0) fail("/dev/null");
  close(null);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace typosim;
  const std::string path = folderPath + "/p";
  if (!writeFile(path, std::string(reinterpret_cast<const char*>(data), size))) fail("write");
  TypistParameters typist;
  std::string error;
  if (!readParametersFile(path, &typist, &error)) {
    if (error.empty()) fail("a fault without a message");
    return 0;
  }
  checkRecord(typist);
  const std::string again = folderPath + "/again";
  if (!writeFile(again, parametersFileText(typist))) fail("write again");
  TypistParameters back;
  if (!readParametersFile(again, &back, &error)) fail(("its own text fails: " + error).c_str());
  if (!sameRecord(typist, back)) fail("its own text reads back otherwise");
  return 0;
}
