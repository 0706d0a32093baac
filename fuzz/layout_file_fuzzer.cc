// Fuzzes the layout file reader: arbitrary bytes become the file.
//
// A file that reads has 26 keys within the coordinate bounds, no two at one
// centre, and every keyboard table on it, at a few degrees from flat to
// steep, is a distribution: 26 finite entries from 0 to 1, P_hit on the
// wanted key, adding up to 1.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "models/keyboard_layout.h"
#include "models/parameters.h"
#include "testing/temp_folder.h"
#include "typolab/layout_file.h"

namespace typosim {

namespace {

std::string layoutPath;

void fail(const char* what) {
  std::fprintf(stderr, "layout_file_fuzzer: invariant broken: %s\n", what);
  std::abort();
}

void checkKeys(const KeyboardLayout& layout) {
  for (int p = 0; p < 26; ++p) {
    if (!(std::fabs(layout.centre[p].x) <= layoutCoordinateLimit) ||
        !(std::fabs(layout.centre[p].y) <= layoutCoordinateLimit)) {
      fail("a key off the bounds");
    }
    for (int q = 0; q < p; ++q) {
      if (keyDistance(layout, p, q) == 0.0) fail("two keys at one centre");
    }
  }
}

void checkTables(const KeyboardLayout& layout) {
  for (double deg_kb : {1e-3, 0.5, 1.0, 3.0, 1e3}) {
    ModelParameters parameters = defaultModelParameters;
    parameters.deg_kb = deg_kb;
    for (char state = 'a'; state <= 'z'; ++state) {
      double table[26];
      buildLayoutKeyboardPrTable(parameters, layout, state, table);
      double sum = 0.0;
      for (double entry : table) {
        if (!(entry >= 0.0 && entry <= 1.0)) fail("an entry outside 0 to 1");
        sum += entry;
      }
      if (table[state - 'a'] != parameters.P_hit) fail("the wanted key without P_hit");
      if (!(std::fabs(sum - 1.0) <= 1e-9)) fail("a table that does not add up to 1");
    }
  }
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace typosim;
  static TempFolder folder("typolab-layout-fuzz");
  if (folder.path().empty()) fail("mkdtemp");
  layoutPath = folder.file("k.layout");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace typosim;
  if (!writeFile(layoutPath, std::string(reinterpret_cast<const char*>(data), size))) {
    fail("write");
  }
  KeyboardLayout layout = {};
  std::string error;
  if (!readKeyboardLayout(layoutPath, &layout, &error)) {
    if (error.empty()) fail("a fault without a message");
    return 0;
  }
  checkKeys(layout);
  checkTables(layout);
  return 0;
}
