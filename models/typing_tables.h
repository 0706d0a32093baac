// The tables that typing words draws from under one parameter record, built
// whole and then shared read-only by any number of threads, in as little
// memory as the draws allow.
//
// Tables ahead: the split table from letter state s of an n-letter word
// holds, entry for entry, what the split table from state 0 of an
// (n - s)-letter word holds, with s zeros before its plain moves and s
// zeros before its swap entries (the moves into letters behind s; all its
// swap entries when the shorter word has none); its stay comes last in both. Zeros change neither
// the running sums nor what a grid point selects, so the one table from state 0 of each word length
// (the table "m letters ahead") serves every state of every word, its draws moved up by s (and by
// 2s past its plain moves when the record swaps). The store checks this on the built numbers of
// every table, bit for bit, and keeps a table of its own for every state of every word length when
// it fails.
#ifndef TYPOSIM_MODELS_TYPING_TABLES_H_
#define TYPOSIM_MODELS_TYPING_TABLES_H_

#include <vector>

#include "models/sampler.h"
#include "models/typist_parameters.h"
#include "models/word_limit.h"

namespace typosim {

// Whether a store shares the tables ahead (see above) or keeps one table for
// every state of every word length.
enum class TableSharing { kAhead, kNone };

class TypingTables {
 public:
  // Builds every table that typing a word of 1 to maxWordLength letters
  // under `record` draws from: the keyboard tables of 'a' to 'z', the choice
  // of a dropped double, the spelling tables (shared ahead when `sharing`
  // asks for it and the record allows it), and the insertion tables of every
  // two letters when the record inserts keys. Prints nothing.
  explicit TypingTables(const TypistParameters& record,
                        TableSharing sharing = TableSharing::kAhead);

  const TypistParameters& record() const { return record_; }
  // Whether the tables ahead serve every state.
  bool sharesTablesAhead() const { return shared_; }

  // The keyboard table of the letter `letter` ('a' to 'z').
  const DrawTable& keyboard(char letter) const { return tables_[letter - 'a']; }
  // The choice of a plain move into the second letter of a doubled pair:
  // index 0 lands on it, 1 drops it.
  const DrawTable& undouble() const { return tables_[kUndoubleSlot]; }
  // The initial table of n-letter words (1 <= n <= maxWordLength).
  const DrawTable& initial(int n) const { return tables_[kInitialSlot + n - 1]; }
  // The keys inserted from a letter `letter` followed by `next` (keys 0 to
  // 25). REQUIRES: the record's P_insert above 0.
  const DrawTable& insertion(int letter, int next) const { return insertion_[letter * 26 + next]; }

  // Whether every move is plain (no swaps, no inserted keys, no dropped
  // doubles) and the tables ahead are shared: the move from letter state s
  // then lands on s plus what ahead(n - s) selects.
  bool movesPlainly() const { return plain_; }
  // The table from state 0 of m-letter words (1 <= m <= maxWordLength).
  // REQUIRES: sharesTablesAhead().
  const DrawTable& ahead(int m) const { return tables_[kAheadSlot + m - 1]; }

  // The index of the split table from letter state `state` (0 <= state < n)
  // of n-letter words that the generator value `randomValue` selects.
  int selectMove(int n, int state, int randomValue) const {
    if (!shared_) return selectDrawIndex(tables_[ownSlot(n, state)], randomValue);
    int ahead = n - state;
    int drawn = selectDrawIndex(this->ahead(ahead), randomValue);
    return drawn + (drawn > ahead ? pastPlainShift_ * state : state);
  }

  // The chance that one draw from the split table from `state` of n-letter
  // words selects `index`, over every value of the generator.
  double chanceOfMove(int n, int state, int index) const;

 private:
  static constexpr int kUndoubleSlot = 26;
  static constexpr int kInitialSlot = 27;
  static constexpr int kAheadSlot = kInitialSlot + maxWordLength;
  // The slot of the table from `state` of n-letter words when not shared.
  static int ownSlot(int n, int state) { return kAheadSlot + n * (n - 1) / 2 + state; }

  void buildSpelling(TableSharing sharing);

  TypistParameters record_;
  bool shared_ = false;
  bool plain_ = false;
  int pastPlainShift_ = 1;  // what a draw past the plain moves is moved up by, times s
  std::vector<DrawTable> tables_;
  std::vector<DrawTable> insertion_;  // by 26 * letter + next
};

}  // namespace typosim

#endif  // TYPOSIM_MODELS_TYPING_TABLES_H_
