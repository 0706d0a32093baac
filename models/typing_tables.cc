// The tables that typing words draws from, the tables ahead shared.
#include "models/typing_tables.h"

#include <algorithm>
#include <cstring>

#include "models/table_store.h"

namespace typosim {

namespace {

// Room for the largest split table: plain moves, swap entries and a stay.
constexpr int kSplitRoom = 2 * maxWordLength + 1;

struct SplitTable {
  double entries[kSplitRoom];
  int size;  // with the stay, if any
};

void buildSplit(const TypistParameters& record, int n, int state, SplitTable* table) {
  table->size = buildSplitTable<FiniteBuilders>(record, n, state, table->entries).stay;
}

bool hasDrawableEntry(const SplitTable& table) {
  return std::any_of(table.entries, table.entries + table.size,
                     [](double entry) { return !(entry <= 0.0); });
}

// Whether `own`, the table from state s of n-letter words, is `ahead`, the
// table from state 0 of (n - s)-letter words, moved up as the tables ahead
// are (each entry up by s, past the plain moves by pastPlainShift * s),
// zeros elsewhere (after them too: the swaps into letters behind s when the
// shorter word has no swap entries), bit for bit.
bool isTableAheadMoved(const SplitTable& own, const SplitTable& ahead, int n, int s,
                       int pastPlainShift) {
  int plainLast = n - s;
  SplitTable moved;
  std::fill(moved.entries, moved.entries + kSplitRoom, 0.0);
  int last = 0;
  for (int i = 0; i < ahead.size; ++i) {
    last = i + (i > plainLast ? pastPlainShift * s : s);
    moved.entries[last] = ahead.entries[i];
  }
  return own.size > last && own.size <= kSplitRoom &&
         std::memcmp(own.entries, moved.entries, sizeof(double) * own.size) == 0;
}

}  // namespace

TypingTables::TypingTables(const TypistParameters& record, TableSharing sharing)
    : record_(record), pastPlainShift_(record.P_swap != 0.0 ? 2 : 1) {
  tables_.resize(kAheadSlot);
  double built[26];
  for (char c = 'a'; c <= 'z'; ++c) {
    FiniteBuilders::keyboard(record_, c, built);
    prepareDrawTable(built, 26, &tables_[c - 'a']);
  }
  double choice[2] = {1.0 - record_.P_undouble, record_.P_undouble};
  prepareDrawTable(choice, 2, &tables_[kUndoubleSlot]);
  SplitTable table;
  for (int n = 1; n <= maxWordLength; ++n) {
    buildSplit(record_, n, -1, &table);
    prepareDrawTable(table.entries, table.size, &tables_[kInitialSlot + n - 1]);
  }
  buildSpelling(sharing);
  plain_ = shared_ && record_.P_swap == 0.0 && record_.P_undouble == 0.0 &&
           record_.insert.P_insert == 0.0;
  if (record_.insert.P_insert == 0.0) return;
  insertion_.resize(26 * 26);
  for (int letter = 0; letter < 26; ++letter) {
    for (int next = 0; next < 26; ++next) {
      FiniteBuilders::insertion(record_, letter, next, built);
      prepareDrawTable(built, 26, &insertion_[letter * 26 + next]);
    }
  }
}

void TypingTables::buildSpelling(TableSharing sharing) {
  SplitTable ahead;
  SplitTable own;
  shared_ = sharing == TableSharing::kAhead;
  for (int m = 1; m <= maxWordLength && shared_; ++m) {
    buildSplit(record_, m, 0, &ahead);
    shared_ = hasDrawableEntry(ahead);
    for (int n = m + 1; n <= maxWordLength && shared_; ++n) {
      buildSplit(record_, n, n - m, &own);
      shared_ = isTableAheadMoved(own, ahead, n, n - m, pastPlainShift_);
    }
    if (shared_) {
      tables_.emplace_back();
      prepareDrawTable(ahead.entries, ahead.size, &tables_.back());
    }
  }
  if (shared_) return;
  tables_.resize(kAheadSlot);
  tables_.resize(ownSlot(maxWordLength + 1, 0));
  for (int n = 1; n <= maxWordLength; ++n) {
    for (int state = 0; state < n; ++state) {
      buildSplit(record_, n, state, &own);
      prepareDrawTable(own.entries, own.size, &tables_[ownSlot(n, state)]);
    }
  }
}

double TypingTables::chanceOfMove(int n, int state, int index) const {
  if (!shared_) return chanceOfDrawing(tables_[ownSlot(n, state)], index);
  int drawn = index - (index > n ? pastPlainShift_ * state : state);
  return chanceOfDrawing(ahead(n - state), drawn);
}

}  // namespace typosim
