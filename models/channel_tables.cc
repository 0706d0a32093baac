// The channel's shared tables and the words prepared from them.
#include "models/channel_tables.h"

#include <algorithm>
#include <cstring>

#include "models/keyboard_model.h"
#include "models/sampler.h"
#include "models/spelling_model.h"

namespace {

// Copies `size` entries of `table` into `out`, realised when asked.
void takeTable(const double* table, int size, TableFlavour flavour, double* out) {
  if (flavour == TableFlavour::kRealised) {
    realisedPrTable(table, size, out);
  } else {
    std::copy(table, table + size, out);
  }
}

void buildSpellingTables(const ModelParameters& parameters, TableFlavour flavour, int n,
                         std::vector<double>* spelling) {
  spelling->assign(n + n * (n + 1), 0.0);
  std::vector<double> scratch(n + 1);
  buildInitialPrTable(parameters, scratch.data(), n);
  takeTable(scratch.data(), n, flavour, spelling->data());
  for (int s = 0; s < n; ++s) {
    buildTransitionPrTable(parameters, scratch.data(), n + 1, s);
    takeTable(scratch.data(), n + 1, flavour, spelling->data() + n + s * (n + 1));
  }
}

}  // namespace

void startChannelTables(const ModelParameters& parameters, TableFlavour flavour,
                        ChannelTables* tables) {
  tables->parameters = parameters;
  tables->flavour = flavour;
  for (std::vector<double>& table : tables->keyboard) table.clear();
  tables->spelling.clear();
}

const double* keyboardTableOf(ChannelTables& tables, char state) {
  std::vector<double>& table = tables.keyboard[static_cast<unsigned char>(state)];
  if (table.empty()) {
    double model[26];
    buildKeyboardPrTable(tables.parameters, state, model);
    table.resize(26);
    takeTable(model, 26, tables.flavour, table.data());
  }
  return table.data();
}

const double* spellingTablesOf(ChannelTables& tables, int n) {
  if (tables.spelling.size() <= static_cast<size_t>(n)) tables.spelling.resize(n + 1);
  std::vector<double>& spelling = tables.spelling[n];
  if (spelling.empty()) buildSpellingTables(tables.parameters, tables.flavour, n, &spelling);
  return spelling.data();
}

void prepareWord(ChannelTables& tables, const char* word, PreparedWord* prepared) {
  int n = static_cast<int>(std::strlen(word));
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
}
