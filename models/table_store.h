// The one store of the models' tables under one parameter record: the
// keyboard table of each character and the spelling tables of each word
// length, from one family of builders, in the form their reader takes.
#ifndef TYPOSIM_MODELS_TABLE_STORE_H_
#define TYPOSIM_MODELS_TABLE_STORE_H_

#include <algorithm>
#include <cstddef>
#include <vector>

#include "models/insertion_model.h"
#include "models/parameters.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "models/typist_parameters.h"
#include "models/word_limit.h"

namespace typosim {

// ---- The builders: where a store's tables come from ----

// typosim's builders: buildKeyboardPrTable on the ring, buildInitialPrTable
// and buildTransitionPrTable, exactly the tables the K and S demonstrations
// print; no swaps.
struct ExactBuilders {
  using Record = ModelParameters;
  static Record defaultRecord() { return defaultModelParameters; }
  static void keyboard(const Record& record, char state, double* table);
  static void initial(const Record& record, double* table, int n);
  static void transition(const Record& record, double* table, int size, int state);
  static double swapChance(const Record&) { return 0.0; }
  static double undoubleChance(const Record&) { return 0.0; }
  static double insertChance(const Record&) { return 0.0; }
  static void insertion(const Record&, int, int, double* table) {
    std::fill(table, table + 26, 0.0);
  }
  // Whether the two records are the same bit for bit.
  static bool sameBits(const Record& a, const Record& b);
};

// The batch paths' builders: buildChosenKeyboardPrTable on the record's
// keyboard, buildFiniteInitialPrTable and buildFiniteTransitionPrTable
// (finite for any parameters the batch paths accept), split by P_swap.
struct FiniteBuilders {
  using Record = TypistParameters;
  static Record defaultRecord() { return TypistParameters(); }
  static void keyboard(const Record& record, char state, double* table);
  static void initial(const Record& record, double* table, int n);
  static void transition(const Record& record, double* table, int size, int state);
  static double swapChance(const Record& record) { return record.P_swap; }
  static double undoubleChance(const Record& record) { return record.P_undouble; }
  static double insertChance(const Record& record) { return record.insert.P_insert; }
  // buildInsertionPrTable for state s (`letter` and `next` its letter and
  // the next as keys, -1 for a code that is not a letter).
  static void insertion(const Record& record, int letter, int next, double* table);
  // Whether the two records give the same tables bit for bit: the six
  // parameters, P_swap, P_undouble, the inserted keys and the keyboard's
  // coordinates (not its name).
  static bool sameBits(const Record& a, const Record& b);
};

// ---- The forms: what a table is once built ----

// Which numbers stand for the entries of the models' tables.
enum class TableFlavour {
  // The probabilities as the spelling and keyboard models state them.
  kModel,
  // The chance that the sampler draws each entry (realisedPrTable): what the
  // frequencies of typed words converge to. Every table is then a true
  // distribution, whatever the characters and parameters.
  kRealised,
};

// Copies `size` entries of `table` into `out`, realised in kRealised.
void takeTable(const double* table, int size, TableFlavour flavour, double* out);

// Tables as doubles, in the flavour chosen when the store starts (score,
// fit and correct choose it at run time).
class NumberForm {
 public:
  NumberForm() = default;
  explicit NumberForm(TableFlavour flavour) : flavour_(flavour) {}
  TableFlavour flavour() const { return flavour_; }

  // 26 entries, entry p for 'a' + p.
  using Keyboard = std::vector<double>;
  // The tables of n-letter words side by side. `entries`: the initial table
  // (n entries), then the transition table from each letter state s (n + 1
  // entries each). `swaps`: the swap entries that splitSwapMoves adds to
  // them, n - 1 of the initial table, then n - 1 from each s. `stays`: the
  // stay that splitInsertStayIfAny adds from each letter state s (n
  // entries, 0 where there is none). In kRealised a table, its swap entries
  // and its stay are realised together, as the sampler draws from the whole
  // split table.
  struct Length {
    std::vector<double> entries;
    std::vector<double> swaps;
    std::vector<double> stays;
  };

  // The two entries of a choice: 1 - p, p.
  using Choice = std::vector<double>;

  static void makeRoom(int n, Length* length);
  void takeKeyboard(const double* built, Keyboard* table) const;
  void takeChoice(const double* built, Choice* table) const;
  // Takes the table from `state` (-1: the initial table) of n-letter words,
  // split by swaps to `splitSize` entries and by the stay to `staySize`,
  // into `length`.
  void takeSpelling(const double* split, int splitSize, int staySize, int n, int state,
                    Length* length) const;
  // The main entries of the table from `state` (-1: the initial table).
  static const double* tableOf(const Length& length, int n, int state) {
    return length.entries.data() + (state < 0 ? 0 : n + state * (n + 1));
  }

 private:
  TableFlavour flavour_ = TableFlavour::kModel;
};

// Tables ready for drawing (DrawTable), a split table's swap entries drawn
// as the indices past its plain moves, and its stay as the last index.
// Holds words of up to maxWordLength letters.
struct DrawForm {
  using Keyboard = DrawTable;
  // The tables of n-letter words: [0] the initial table, [1 + s] the
  // transition table from letter state s.
  using Length = std::vector<DrawTable>;
  using Choice = DrawTable;

  static void makeRoom(int n, Length* length) { length->resize(n + 1); }
  void takeKeyboard(const double* built, Keyboard* table) const;
  void takeChoice(const double* built, Choice* table) const;
  void takeSpelling(const double* split, int splitSize, int staySize, int n, int state,
                    Length* length) const;
  static const DrawTable& tableOf(const Length& length, int, int state) {
    return length[state + 1];
  }
};
static_assert(2 * maxWordLength + 1 <= maxDrawTableSize, "a split table must fit a draw table");

// The sizes of a split table: its entries with the swap entries, and with
// the stay after them (the same when there is none).
struct SplitTableSizes {
  int split;
  int stay;
};

// Builds the table from `state` (-1: the initial table) of n-letter words
// under `record` into `table` (room for 2n + 1 entries), split by swaps when
// the record has any and by the stay of inserted keys when it has those.
template <typename Builders>
SplitTableSizes buildSplitTable(const typename Builders::Record& record, int n, int state,
                                double* table) {
  int size = state < 0 ? n : n + 1;
  if (state < 0) {
    Builders::initial(record, table, n);
  } else {
    Builders::transition(record, table, size, state);
  }
  int split = splitSwapMovesIfAny(Builders::swapChance(record), n, table, size);
  int stay = splitInsertStayIfAny(Builders::insertChance(record), n, state, table, split);
  return {split, stay};
}

// ---- The store ----

// The tables of one record, each built from `Builders` on first use and kept
// until the record changes bit for bit. A table is keyed by its kind
// (keyboard or spelling), the character or the word length n, and the state
// (-1 for the initial table of a word). Not for use by two threads at once:
// the tables that threads share are TypingTables (typing_tables.h).
template <typename Form, typename Builders>
class TableStore {
 public:
  using Record = typename Builders::Record;
  using Keyboard = typename Form::Keyboard;
  using Length = typename Form::Length;
  using Choice = typename Form::Choice;

  TableStore() = default;
  explicit TableStore(const Record& record, Form form = Form()) : record_(record), form_(form) {}

  // Starts the store over for `record` in `form`: nothing built.
  void start(const Record& record, Form form) {
    record_ = record;
    form_ = form;
    ++generation_;
  }

  // Makes the store follow `record`: when it differs bit for bit from the
  // record the tables were built for, every table is dropped, so that the
  // next one asked for is built from `record`. Cheap when they are the same.
  void refresh(const Record& record) {
    if (!Builders::sameBits(record_, record)) start(record, form_);
  }

  const Record& record() const { return record_; }
  const Form& form() const { return form_; }

  // The lookups below build what they return on first use. A table stays
  // where it is while the store lives (a changed record rebuilds it in
  // place); a reference to a Length holds until a longer word length is
  // first looked up. Only the first use of a word length longer than every
  // earlier one allocates.

  // The keyboard table of the already lower-cased code `state`.
  const Keyboard& keyboard(char state) {
    if (keyboard_.empty()) keyboard_.resize(keyboardSlots);
    Kept<Keyboard>& slot = keyboard_[static_cast<unsigned char>(state)];
    if (slot.generation != generation_) {
      double built[26];
      Builders::keyboard(record_, state, built);
      form_.takeKeyboard(built, &slot.table);
      slot.generation = generation_;
    }
    return slot.table;
  }

  // The table from `state` (-1: the initial table; else 0 <= state < n) of
  // n-letter words (n >= 1).
  decltype(auto) spelling(int n, int state) {
    KeptLength& kept = roomFor(n);
    if (kept.generation[state + 1] != generation_) build(n, state, &kept);
    return Form::tableOf(kept.tables, n, state);
  }

  // Every table of n-letter words (n >= 1).
  const Length& length(int n) {
    KeptLength& kept = roomFor(n);
    if (kept.whole == generation_) return kept.tables;
    for (int state = -1; state < n; ++state) {
      if (kept.generation[state + 1] != generation_) build(n, state, &kept);
    }
    kept.whole = generation_;
    return kept.tables;
  }

  // The choice of a plain move into the second letter of a doubled pair:
  // entry 0 lands on it (1 - P_undouble), entry 1 drops it (P_undouble).
  const Choice& undouble() {
    if (undouble_.generation != generation_) {
      double chance = Builders::undoubleChance(record_);
      double built[2] = {1.0 - chance, chance};
      form_.takeChoice(built, &undouble_.table);
      undouble_.generation = generation_;
    }
    return undouble_.table;
  }

  // The table of the keys inserted from a state whose letter is `letter`
  // and whose next letter is `next` (keys 0 to 25, -1 for a code that is not
  // a letter).
  const Keyboard& insertion(int letter, int next) {
    if (insertion_.empty()) insertion_.resize(insertionSlots);
    Kept<Keyboard>& slot = insertion_[insertionSlot(letter, next)];
    if (slot.generation != generation_) {
      double built[26];
      Builders::insertion(record_, letter, next, built);
      form_.takeKeyboard(built, &slot.table);
      slot.generation = generation_;
    }
    return slot.table;
  }

 private:
  static constexpr int keyboardSlots = 256;
  static constexpr int insertionSlots = 27 * 27;
  static int insertionSlot(int letter, int next) { return (letter + 1) * 27 + next + 1; }

  template <typename Table>
  struct Kept {
    unsigned long long generation = 0;  // ready when it is the store's
    Table table;
  };
  struct KeptLength {
    std::vector<unsigned long long> generation;  // by state + 1
    unsigned long long whole = 0;                // every table of the length ready
    Length tables;
  };

  KeptLength& roomFor(int n) {
    if (lengths_.size() <= static_cast<std::size_t>(n)) lengths_.resize(n + 1);
    KeptLength& kept = lengths_[n];
    if (kept.generation.empty()) {
      kept.generation.assign(n + 1, 0);
      Form::makeRoom(n, &kept.tables);
    }
    return kept;
  }

  // Builds the table from `state` of n-letter words, splits it by swaps when
  // the record has any, and takes it in the store's form.
  void build(int n, int state, KeptLength* kept) {
    if (scratch_.size() < 2 * static_cast<std::size_t>(n) + 1) scratch_.resize(2 * n + 1);
    double* table = scratch_.data();
    SplitTableSizes sizes = buildSplitTable<Builders>(record_, n, state, table);
    form_.takeSpelling(table, sizes.split, sizes.stay, n, state, &kept->tables);
    kept->generation[state + 1] = generation_;
  }

  Record record_ = Builders::defaultRecord();
  Form form_ = Form();
  unsigned long long generation_ = 1;
  std::vector<Kept<Keyboard>> keyboard_;  // by code (as unsigned char), 256 slots
  Kept<Choice> undouble_;
  std::vector<Kept<Keyboard>> insertion_;  // by insertionSlot, 27 x 27 slots
  std::vector<KeptLength> lengths_;        // by word length
  std::vector<double> scratch_;            // a table being built; it only grows
};

// The tables that score, fit and correct read (the noisy channel's).
using ChannelTables = TableStore<NumberForm, FiniteBuilders>;
// The batch paths' tables ready for drawing, each built on first use.
using DrawTables = TableStore<DrawForm, FiniteBuilders>;
// The tables that typosim's draws keep for its current record.
using KeptTables = TableStore<DrawForm, ExactBuilders>;

}  // namespace typosim

#endif  // TYPOSIM_MODELS_TABLE_STORE_H_
