// The channel's shared tables and the words prepared from them.
#include "models/channel_tables.h"

#include <algorithm>
#include <cmath>

#include "models/keyboard_model.h"

namespace typosim {

namespace {

// The swap arrays of TrellisTables for the n-letter word whose tables are
// `length`, when any swap entry is above 0.
void prepareSwaps(double P_swap, const NumberForm::Length& length, int n, TrellisTables* prepared) {
  prepared->swaps = false;
  prepared->initialSwap.clear();
  prepared->intoSwap.clear();
  if (P_swap == 0.0) return;
  const double* swaps = length.swaps.data();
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

// The insertion arrays of TrellisTables for `word`, whose tables are
// `length`, when any state may insert a key.
void prepareInsertions(ChannelTables& tables, std::string_view word,
                       const NumberForm::Length& length, TrellisTables* prepared) {
  int n = prepared->n;
  prepared->stay.clear();
  prepared->insertion.clear();
  prepared->inserts = tables.record().insert.P_insert != 0.0 &&
                      std::any_of(length.stays.begin(), length.stays.end(),
                                  [](double entry) { return entry != 0.0; });
  if (!prepared->inserts) return;
  prepared->stay = length.stays;
  prepared->insertion.assign(27 * n, 0.0);
  for (int s = 0; s + 1 < n; ++s) {
    const double* keys =
        tables
            .insertion(letterKey(lowerCaseLetter(word[s])), letterKey(lowerCaseLetter(word[s + 1])))
            .data();
    for (int code = 0; code < 26; ++code) prepared->insertion[code * n + s] = keys[code];
  }
}

}  // namespace

void startChannelTables(const TypistParameters& parameters, TableFlavour flavour,
                        ChannelTables* tables) {
  tables->start(parameters, NumberForm(flavour));
}

const double* keyboardTableOf(ChannelTables& tables, char state) {
  return tables.keyboard(state).data();
}

const double* spellingTablesOf(ChannelTables& tables, int n) {
  return tables.length(n).entries.data();
}

const double* swapTablesOf(ChannelTables& tables, int n) { return tables.length(n).swaps.data(); }

void prepareWord(ChannelTables& tables, std::string_view word, TrellisTables* prepared) {
  int n = static_cast<int>(word.size());
  prepared->n = n;
  prepared->inserts = false;
  prepared->initial.assign(n, 0.0);
  prepared->into.assign((n + 1) * n, 0.0);
  prepared->emission.assign(27 * n, 0.0);
  if (n == 0) return;
  const NumberForm::Length& length = tables.length(n);
  const double* spelling = length.entries.data();
  std::copy(spelling, spelling + n, prepared->initial.begin());
  for (int from = 0; from < n; ++from) {
    const double* row = spelling + n + from * (n + 1);
    for (int to = 0; to <= n; ++to) prepared->into[to * n + from] = row[to];
  }
  for (int s = 0; s < n; ++s) {
    const double* keys = keyboardTableOf(tables, lowerCaseLetter(word[s]));
    for (int code = 0; code < 26; ++code) prepared->emission[code * n + s] = keys[code];
  }
  prepareSwaps(tables.record().P_swap, length, n, prepared);
  prepareInsertions(tables, word, length, prepared);
}

bool hasFiniteEntries(const TrellisTables& prepared) {
  auto finite = [](const std::vector<double>& entries) {
    return std::all_of(entries.begin(), entries.end(), [](double x) { return std::isfinite(x); });
  };
  return finite(prepared.initial) && finite(prepared.into) && finite(prepared.emission) &&
         finite(prepared.initialSwap) && finite(prepared.intoSwap) && finite(prepared.stay) &&
         finite(prepared.insertion);
}

}  // namespace typosim

