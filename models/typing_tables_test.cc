// Tests of the typing tables: the tables ahead select, at every grid point,
// what each state's own table selects, with the same chance, for records
// with and without swaps, dropped doubles and inserted keys; a record that
// they cannot serve keeps a table for every state.
#include "models/typing_tables.h"

#include <cstring>
#include <string>

#include "gtest/gtest.h"
#include "models/keyboard_layout.h"
#include "models/table_store.h"

namespace typosim {

namespace {

struct Record {
  const char* name;
  TypistParameters parameters;
  bool shared;  // whether the tables ahead can serve it
};

TypistParameters typist(const ModelParameters& model, double P_swap, double P_undouble,
                        double P_insert, bool qwerty) {
  TypistParameters parameters(model);
  parameters.P_swap = P_swap;
  parameters.P_undouble = P_undouble;
  parameters.insert.P_insert = P_insert;
  if (qwerty) parameters.keyboard = usQwertyChoice();
  return parameters;
}

const ModelParameters oddModel = {0.9, 0.1, 0.5, 0.3, 0.7, 3.0};
const ModelParameters stuckModel = {1.0, 0.0, 2.0, 0.6, 0.4, 2.0};
const ModelParameters steepModel = {0.2, 0.8, 1e-30, 0.6, 0.4, 2.0};
// No move has any weight: every table selects its last index.
const ModelParameters frozenModel = {0.0, 0.0, 2.0, 0.6, 0.4, 2.0};

std::vector<Record> records() {
  return {
      {"defaults", TypistParameters(), true},
      {"odd", typist(oddModel, 0.0, 0.0, 0.0, false), true},
      {"steep", typist(steepModel, 0.0, 0.0, 0.0, false), true},
      {"stuck", typist(stuckModel, 0.0, 0.0, 0.0, false), true},
      {"stuck with swaps", typist(stuckModel, 0.3, 0.0, 0.0, false), true},
      {"swaps on QWERTY", typist(defaultModelParameters, 0.2, 0.0, 0.0, true), true},
      {"inserted keys, dropped doubles", typist(oddModel, 0.0, 0.5, 0.05, false), true},
      {"all", typist(oddModel, 0.1, 0.3, 0.02, true), true},
      {"frozen", typist(frozenModel, 0.0, 0.0, 0.0, false), false},
      {"frozen with swaps", typist(frozenModel, 0.2, 0.0, 0.01, false), false},
  };
}

bool sameBits(const DrawTable& a, const DrawTable& b) {
  return std::memcmp(&a.sum, &b.sum, sizeof a.sum) == 0 &&
         std::memcmp(a.selected, b.selected, sizeof a.selected) == 0;
}

// Every state of every word length, at every grid point: what the store
// selects is what the state's own table selects, and every index drawn has
// the chance it has there.
TEST(TypingTablesTest, MovesAreThoseOfEveryStatesOwnTable) {
  for (const Record& record : records()) {
    SCOPED_TRACE(record.name);
    for (TableSharing sharing : {TableSharing::kAhead, TableSharing::kNone}) {
      TypingTables tables(record.parameters, sharing);
      EXPECT_EQ(tables.sharesTablesAhead(), sharing == TableSharing::kAhead && record.shared);
      DrawTables own(record.parameters);
      for (int n = 1; n <= maxWordLength; ++n) {
        for (int state = 0; state < n; ++state) {
          const DrawTable& expected = own.spelling(n, state);
          for (int k = 0; k < gridPoints; ++k) {
            ASSERT_EQ(tables.selectMove(n, state, k), expected.selected[k])
                << n << " letters, from " << state << ", grid point " << k;
          }
          for (int k = 0; k < gridPoints; ++k) {
            int index = expected.selected[k];
            if (k > 0 && index == expected.selected[k - 1]) continue;
            ASSERT_EQ(tables.chanceOfMove(n, state, index), chanceOfDrawing(expected, index))
                << n << " letters, from " << state << ", index " << index;
          }
        }
      }
    }
  }
}

// The other tables are the store's, bit for bit.
TEST(TypingTablesTest, OtherTablesAreTheStoresOwn) {
  for (const Record& record : records()) {
    SCOPED_TRACE(record.name);
    TypingTables tables(record.parameters);
    DrawTables own(record.parameters);
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_TRUE(sameBits(tables.keyboard(c), own.keyboard(c)));
    EXPECT_TRUE(sameBits(tables.undouble(), own.undouble()));
    for (int n = 1; n <= maxWordLength; ++n) {
      ASSERT_TRUE(sameBits(tables.initial(n), own.spelling(n, -1))) << n;
    }
    if (record.parameters.insert.P_insert == 0.0) continue;
    for (int letter = 0; letter < 26; ++letter) {
      for (int next = 0; next < 26; ++next) {
        ASSERT_TRUE(sameBits(tables.insertion(letter, next), own.insertion(letter, next)));
      }
    }
  }
}

}  // namespace

}  // namespace typosim
