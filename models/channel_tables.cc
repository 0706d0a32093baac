// The channel's shared tables and the words prepared from them.
#include "models/channel_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "models/keyboard_layout.h"
#include "models/keyboard_model.h"
#include "models/sampler.h"
#include "models/spelling_model.h"

namespace typosim {

namespace {

// Copies `size` entries of `table` into `out`, realised when asked.
void takeTable(const double* table, int size, TableFlavour flavour, double* out) {
  if (flavour == TableFlavour::kRealised) {
    realisedPrTable(table, size, out);
  } else {
    std::copy(table, table + size, out);
  }
}

// Splits the `size` entries of a built table in `scratch` by swaps, takes
// it in `flavour`, and puts its first `size` entries in `table` and its n - 1
// swap entries in `swap`. Without swaps the table is taken as it was built.
void takeSplitTable(const ChannelTables& tables, int n, int size, std::vector<double>& scratch,
                    double* table, double* swap) {
  int split = splitSwapMovesIfAny(tables.P_swap, n, scratch.data(), size);
  std::vector<double> taken(size + n - 1, 0.0);
  takeTable(scratch.data(), split, tables.flavour, taken.data());
  std::copy(taken.begin(), taken.begin() + size, table);
  std::copy(taken.begin() + size, taken.end(), swap);
}

void buildSpellingTables(const ChannelTables& tables, int n, std::vector<double>* spelling,
                         std::vector<double>* swaps) {
  spelling->assign(n + n * (n + 1), 0.0);
  swaps->assign((n + 1) * (n - 1), 0.0);
  std::vector<double> scratch(2 * n);
  buildFiniteInitialPrTable(tables.parameters, scratch.data(), n);
  takeSplitTable(tables, n, n, scratch, spelling->data(), swaps->data());
  for (int s = 0; s < n; ++s) {
    buildFiniteTransitionPrTable(tables.parameters, scratch.data(), n + 1, s);
    takeSplitTable(tables, n, n + 1, scratch, spelling->data() + n + s * (n + 1),
                   swaps->data() + (n - 1) * (s + 1));
  }
}

// The swap arrays of PreparedWord for an n-letter word, when any swap
// entry is above 0.
void prepareSwaps(ChannelTables& tables, int n, PreparedWord* prepared) {
  prepared->swaps = false;
  prepared->initialSwap.clear();
  prepared->intoSwap.clear();
  if (tables.P_swap == 0.0) return;
  const double* swaps = swapTablesOf(tables, n);
  int count = (n + 1) * (n - 1);
  prepared->swaps = std::any_of(swaps, swaps + count, [](double entry) { return entry != 0.0; });
  if (!prepared->swaps) return;
  prepared->initialSwap.assign(swaps, swaps + n - 1);
  prepared->intoSwap.assign((n - 1) * n, 0.0);
  for (int from = 0; from < n; ++from) {
    const double* row = swaps + (n - 1) * (from + 1);
    for (int j = 0; j + 1 < n; ++j) prepared->intoSwap[j * n + from] = row[j];
  }
}

}  // namespace

void startChannelTables(const TypistParameters& parameters, TableFlavour flavour,
                        ChannelTables* tables) {
  tables->parameters = parameters.model;
  tables->P_swap = parameters.P_swap;
  tables->layout = parameters.keyboard;
  tables->flavour = flavour;
  for (std::vector<double>& table : tables->keyboard) table.clear();
  tables->spelling.clear();
  tables->swaps.clear();
}

const double* keyboardTableOf(ChannelTables& tables, char state) {
  std::vector<double>& table = tables.keyboard[static_cast<unsigned char>(state)];
  if (table.empty()) {
    double model[26];
    buildChosenKeyboardPrTable(tables.parameters, tables.layout, state, model);
    table.resize(26);
    takeTable(model, 26, tables.flavour, table.data());
  }
  return table.data();
}

const double* spellingTablesOf(ChannelTables& tables, int n) {
  if (tables.spelling.size() <= static_cast<size_t>(n)) {
    tables.spelling.resize(n + 1);
    tables.swaps.resize(n + 1);
  }
  std::vector<double>& spelling = tables.spelling[n];
  if (spelling.empty()) buildSpellingTables(tables, n, &spelling, &tables.swaps[n]);
  return spelling.data();
}

const double* swapTablesOf(ChannelTables& tables, int n) {
  spellingTablesOf(tables, n);
  return tables.swaps[n].data();
}

void prepareWord(ChannelTables& tables, std::string_view word, PreparedWord* prepared) {
  int n = static_cast<int>(word.size());
  prepared->n = n;
  prepared->initial.assign(n, 0.0);
  prepared->into.assign((n + 1) * n, 0.0);
  prepared->emission.assign(27 * n, 0.0);
  if (n == 0) return;
  const double* spelling = spellingTablesOf(tables, n);
  std::copy(spelling, spelling + n, prepared->initial.begin());
  for (int from = 0; from < n; ++from) {
    const double* row = spelling + n + from * (n + 1);
    for (int to = 0; to <= n; ++to) prepared->into[to * n + from] = row[to];
  }
  for (int s = 0; s < n; ++s) {
    const double* keys = keyboardTableOf(tables, lowerCaseLetter(word[s]));
    for (int code = 0; code < 26; ++code) prepared->emission[code * n + s] = keys[code];
  }
  prepareSwaps(tables, n, prepared);
}

bool hasFiniteEntries(const PreparedWord& prepared) {
  auto finite = [](const std::vector<double>& entries) {
    return std::all_of(entries.begin(), entries.end(), [](double x) { return std::isfinite(x); });
  };
  return finite(prepared.initial) && finite(prepared.into) && finite(prepared.emission) &&
         finite(prepared.initialSwap) && finite(prepared.intoSwap);
}

}  // namespace typosim

