// The builders and the forms of the table store.
#include "models/table_store.h"

#include <algorithm>
#include <cstring>

#include "models/keyboard_layout.h"
#include "models/keyboard_model.h"
#include "models/spelling_model.h"

namespace typosim {

namespace {

// Compares bytes, not values: 0.0 and -0.0 count as different, while a NaN matches one with the
// same bits, so it does not make every refresh start the store over.
template <typename T>
bool sameBitsOf(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
}

}  // namespace

void ExactBuilders::keyboard(const Record& record, char state, double* table) {
  buildKeyboardPrTable(record, state, table);
}

void ExactBuilders::initial(const Record& record, double* table, int n) {
  buildInitialPrTable(record, table, n);
}

void ExactBuilders::transition(const Record& record, double* table, int size, int state) {
  buildTransitionPrTable(record, table, size, state);
}

// The whole record is compared, so a field added to ModelParameters counts here at once.
bool ExactBuilders::sameBits(const Record& a, const Record& b) { return sameBitsOf(a, b); }

void FiniteBuilders::keyboard(const Record& record, char state, double* table) {
  buildChosenKeyboardPrTable(record.model, record.keyboard, state, table);
}

void FiniteBuilders::initial(const Record& record, double* table, int n) {
  buildFiniteInitialPrTable(record.model, table, n);
}

void FiniteBuilders::transition(const Record& record, double* table, int size, int state) {
  buildFiniteTransitionPrTable(record.model, table, size, state);
}

void FiniteBuilders::insertion(const Record& record, int letter, int next, double* table) {
  buildInsertionPrTable(record, letter, next, table);
}

// Goes field by field, unlike the exact builders' test. A new field that a builder reads must be
// added here too, or refresh keeps tables built from its old value.
bool FiniteBuilders::sameBits(const Record& a, const Record& b) {
  return sameBitsOf(a.model, b.model) && sameBitsOf(a.P_swap, b.P_swap) &&
         sameBitsOf(a.P_undouble, b.P_undouble) && sameBitsOf(a.insert, b.insert) &&
         a.keyboard.ring == b.keyboard.ring && sameBitsOf(a.keyboard.layout, b.keyboard.layout) &&
         a.keyboard.learned.on == b.keyboard.learned.on &&
         sameBitsOf(a.keyboard.learned.rows, b.keyboard.learned.rows);
}

void takeTable(const double* table, int size, TableFlavour flavour, double* out) {
  if (flavour == TableFlavour::kRealised) {
    realisedPrTable(table, size, out);
  } else {
    std::copy(table, table + size, out);
  }
}

// For n = 3 this makes 3 + 3 * 4 = 15 entries and 4 rows of 2 swaps; for n = 1 the swap rows are
// empty.
void NumberForm::makeRoom(int n, Length* length) {
  length->entries.assign(n + n * (n + 1), 0.0);
  length->swaps.assign((n + 1) * (n - 1), 0.0);
  length->stays.assign(n, 0.0);
}

void NumberForm::takeKeyboard(const double* built, Keyboard* table) const {
  // Changes nothing after the first call, so a rebuild overwrites the numbers in place and
  // pointers to them stay valid.
  table->resize(26);
  takeTable(built, 26, flavour_, table->data());
}

void NumberForm::takeChoice(const double* built, Choice* table) const {
  table->resize(2);
  takeTable(built, 2, flavour_, table->data());
}

void NumberForm::takeSpelling(const double* split, int splitSize, int staySize, int n, int state,
                              Length* length) const {
  int size = state < 0 ? n : n + 1;
  // Room for the plain moves, up to n - 1 swap entries and one stay.
  std::vector<double> taken(size + n, 0.0);
  // Realised before it is cut up, because an entry's chance of being drawn depends on the whole
  // table.
  takeTable(split, staySize, flavour_, taken.data());
  // The same offset as tableOf: for n = 3 and state 1, 3 + 1 * 4 = 7, so the row fills entries 7
  // to 10.
  double* entries = length->entries.data() + (state < 0 ? 0 : n + state * (n + 1));
  std::copy(taken.begin(), taken.begin() + size, entries);
  std::copy(taken.begin() + size, taken.begin() + splitSize,
            length->swaps.data() + (n - 1) * (state + 1));
  if (staySize > splitSize) length->stays[state] = taken[splitSize];
}

void DrawForm::takeKeyboard(const double* built, Keyboard* table) const {
  prepareDrawTable(built, 26, table);
}

void DrawForm::takeChoice(const double* built, Choice* table) const {
  prepareDrawTable(built, 2, table);
}

// The table stays in one piece, so splitSize is not needed. For n = 3, a letter state with swaps
// and a stay has plain moves at 0 to 3, swaps at 4 and 5 and the stay at 6.
void DrawForm::takeSpelling(const double* split, int, int staySize, int, int state,
                            Length* length) const {
  prepareDrawTable(split, staySize, &(*length)[state + 1]);
}

}  // namespace typosim
