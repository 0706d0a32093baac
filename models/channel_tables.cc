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
  // The flag and arrays are reset before any return, so a TrellisTables reused from an earlier
  // word does not keep that word's swaps.
  if (P_swap == 0.0) return;
  const double* swaps = length.swaps.data();
  int count = (n + 1) * (n - 1);
  // With n = 1 the count is 0 and any_of over nothing is false, so a one-letter word has no swaps
  // whatever P_swap is.
  prepared->swaps = std::any_of(swaps, swaps + count, [](double entry) { return entry != 0.0; });
  if (!prepared->swaps) return;
  prepared->initialSwap.assign(swaps, swaps + n - 1);
  prepared->intoSwap.assign((n - 1) * n, 0.0);
  for (int from = 0; from < n; ++from) {
    // Row 0 holds the swaps made from the start, so the row of letter state `from` is from + 1.
    // The copy turns rows by source into rows by destination, as in `into`.
    const double* row = swaps + (n - 1) * (from + 1);
    for (int j = 0; j + 1 < n; ++j) prepared->intoSwap[j * n + from] = row[j];
  }
}

// Moves `share` of the move from `from` into t (its entry `into`) on to
// t + 1 (entry `onto`, its undouble part `part`), keeping `keep` of it on t
// unless only bounding.
void dropShare(double keep, double share, bool bounding, double* into, double* onto, double* part) {
  // The weight is read before `into` is scaled, since both shares are taken of the whole move.
  // With keep 0.9 and share 0.1, a move of 0.4 becomes 0.36 on t and adds 0.04 to t + 1; when
  // bounding, t keeps 0.4 and still adds the 0.04.
  double move = *into;
  if (!bounding) *into = move * keep;
  *onto += move * share;
  *part += move * share;
}

// Splits the moves of `prepared` into the doubled letters by the choice of
// `tables` (its entries: keep, drop), the later letters first so that a
// move split on is never split again.
void splitUndoubleMoves(ChannelTables& tables, const Doubled* doubled, TrellisTables* prepared) {
  int n = prepared->n;
  const NumberForm::Choice& choice = tables.undouble();
  prepared->initialUndouble.assign(n, 0.0);
  prepared->intoUndouble.assign((n + 1) * n, 0.0);
  // For three equal letters, t = 2 first passes a share of row 2 to row 3, the final state; t = 1
  // then adds to row 2, which has already been split.
  for (int t = n - 1; t >= 1; --t) {
    if (doubled[t] == Doubled::kNo) continue;
    prepared->undoubles = true;
    bool bounding = doubled[t] == Doubled::kUnknown;
    // The initial entries cover letter states alone, so a start on the last letter has no later
    // entry to take its share and stays whole.
    if (t + 1 < n) {
      dropShare(choice[0], choice[1], bounding, &prepared->initial[t], &prepared->initial[t + 1],
                &prepared->initialUndouble[t + 1]);
    }
    // At t = n - 1 the row t + 1 is that of the final state, which is why `into` and intoUndouble
    // have n + 1 rows.
    for (int from = 0; from < t; ++from) {
      dropShare(choice[0], choice[1], bounding, &prepared->into[t * n + from],
                &prepared->into[(t + 1) * n + from], &prepared->intoUndouble[(t + 1) * n + from]);
    }
  }
  if (!prepared->undoubles) {
    prepared->initialUndouble.clear();
    prepared->intoUndouble.clear();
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
  // The keys depend on a letter and the one after it, so the last state has no pair and its
  // insertion entries stay 0, as does the whole row of code 26.
  for (int s = 0; s + 1 < n; ++s) {
    const double* keys =
        tables
            .insertion(letterKey(lowerCaseLetter(word[s])), letterKey(lowerCaseLetter(word[s + 1])))
            .data();
    for (int code = 0; code < 26; ++code) prepared->insertion[code * n + s] = keys[code];
  }
}

}  // namespace

// A `from` of -1 stands for the start of the word. In "too", t = 2 drops from state 1 but not from
// the start, which would lead straight to the final state; splitUndoubleMoves keeps the same rule.
bool dropsDouble(std::string_view word, int from, int t) {
  int n = static_cast<int>(word.size());
  return t >= 1 && lowerCaseLetter(word[t]) == lowerCaseLetter(word[t - 1]) &&
         (from >= 0 || t + 1 < n);
}

// Both move tables are rebuilt from the spelling tables, so calling this again after prepareWord,
// as the chain-length pass does with every letter unknown, replaces the earlier split instead of
// adding to it.
void prepareMoves(ChannelTables& tables, int n, const Doubled* doubled, TrellisTables* prepared) {
  prepared->n = n;
  const double* spelling = tables.length(n).entries.data();
  prepared->initial.assign(spelling, spelling + n);
  prepared->into.assign((n + 1) * n, 0.0);
  prepared->undoubles = false;
  prepared->initialUndouble.clear();
  prepared->intoUndouble.clear();
  for (int from = 0; from < n; ++from) {
    // The spelling entries are n initial ones, then a row of n + 1 per source. For n = 3, the move
    // from 1 to 2 is read at 3 + 4 + 2 = 9 and stored at 2 * 3 + 1 = 7.
    const double* row = spelling + n + from * (n + 1);
    for (int to = 0; to <= n; ++to) prepared->into[to * n + from] = row[to];
  }
  if (tables.record().P_undouble != 0.0) splitUndoubleMoves(tables, doubled, prepared);
}

void startChannelTables(const TypistParameters& parameters, TableFlavour flavour,
                        ChannelTables* tables) {
  tables->start(parameters, NumberForm(flavour));
}

const double* keyboardTableOf(ChannelTables& tables, char state) {
  return tables.keyboard(state).data();
}

// The pointer leads into storage held by `tables`, and boundChain keeps it in its ChainBounds, so
// the tables must outlive it.
const double* spellingTablesOf(ChannelTables& tables, int n) {
  return tables.length(n).entries.data();
}

const double* swapTablesOf(ChannelTables& tables, int n) { return tables.length(n).swaps.data(); }

void prepareWord(ChannelTables& tables, std::string_view word, TrellisTables* prepared) {
  int n = static_cast<int>(word.size());
  prepared->emission.assign(27 * n, 0.0);
  if (n == 0) {
    prepared->n = 0;
    prepared->initial.clear();
    prepared->into.clear();
    prepared->undoubles = false;
    prepared->inserts = false;
    return;
  }
  // Left empty when P_undouble is 0, as prepareMoves reads the marks only when it is not.
  std::vector<Doubled> doubled;
  if (tables.record().P_undouble != 0.0) {
    doubled.assign(n, Doubled::kNo);
    for (int t = 1; t < n; ++t) {
      // Passing t - 1, never negative here, leaves just the test for equal letters; the case of
      // the start is settled where the moves are split.
      doubled[t] = dropsDouble(word, t - 1, t) ? Doubled::kYes : Doubled::kNo;
    }
  }
  prepareMoves(tables, n, doubled.data(), prepared);
  const NumberForm::Length& length = tables.length(n);
  for (int s = 0; s < n; ++s) {
    const double* keys = keyboardTableOf(tables, lowerCaseLetter(word[s]));
    for (int code = 0; code < 26; ++code) prepared->emission[code * n + s] = keys[code];
  }
  prepareSwaps(tables.record().P_swap, length, n, prepared);
  prepareInsertions(tables, word, length, prepared);
}

// Arrays left empty because a feature is off count as finite, since all_of holds over nothing; one
// infinity or NaN in any table gives false.
bool hasFiniteEntries(const TrellisTables& prepared) {
  auto finite = [](const std::vector<double>& entries) {
    return std::all_of(entries.begin(), entries.end(), [](double x) { return std::isfinite(x); });
  };
  return finite(prepared.initial) && finite(prepared.into) && finite(prepared.emission) &&
         finite(prepared.initialSwap) && finite(prepared.intoSwap) &&
         finite(prepared.initialUndouble) && finite(prepared.intoUndouble) &&
         finite(prepared.stay) && finite(prepared.insertion);
}

}  // namespace typosim
