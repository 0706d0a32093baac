// Tests of the table store: each form holds its builders' numbers, a table
// follows the record of the last refresh, and a store built whole is shared
// by threads.
#include "models/table_store.h"

#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "models/keyboard_layout.h"
#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "testing/captured_output.h"

namespace typosim {

namespace {

const ModelParameters oddModel = {0.9, 0.1, 0.5, 0.3, 0.7, 3.0};

TypistParameters typist(const ModelParameters& model, double P_swap, bool qwerty) {
  TypistParameters parameters(model);
  parameters.P_swap = P_swap;
  if (qwerty) parameters.keyboard = usQwertyChoice();
  return parameters;
}

bool sameBits(const DrawTable& a, const DrawTable& b) {
  return std::memcmp(&a.sum, &b.sum, sizeof a.sum) == 0 &&
         std::memcmp(a.selected, b.selected, sizeof a.selected) == 0;
}

// Whether `kept` is what preparing `table` gives, bit for bit.
bool isDrawTableOf(const DrawTable& kept, const std::vector<double>& table) {
  DrawTable fresh;
  prepareDrawTable(table.data(), static_cast<int>(table.size()), &fresh);
  return sameBits(kept, fresh);
}

// typosim's builders' tables, as its demonstrations print them.
std::vector<double> exactKeyboard(const ModelParameters& parameters, char state) {
  std::vector<double> table(26);
  buildKeyboardPrTable(parameters, state, table.data());
  return table;
}

std::vector<double> exactSpelling(const ModelParameters& parameters, int n, int state) {
  std::vector<double> table(state < 0 ? n : n + 1);
  if (state < 0) {
    buildInitialPrTable(parameters, table.data(), n);
  } else {
    buildTransitionPrTable(parameters, table.data(), n + 1, state);
  }
  return table;
}

// The finite builders' table from `state` of n-letter words, split by swaps
// when there are any, and taken in `flavour`.
std::vector<double> finiteSpelling(const TypistParameters& parameters, int n, int state,
                                   TableFlavour flavour) {
  std::vector<double> table(2 * n);
  int size = state < 0 ? n : n + 1;
  if (state < 0) {
    buildFiniteInitialPrTable(parameters.model, table.data(), n);
  } else {
    buildFiniteTransitionPrTable(parameters.model, table.data(), n + 1, state);
  }
  table.resize(splitSwapMovesIfAny(parameters.P_swap, n, table.data(), size));
  std::vector<double> taken(table.size());
  takeTable(table.data(), static_cast<int>(table.size()), flavour, taken.data());
  return taken;
}

std::vector<double> finiteKeyboard(const TypistParameters& parameters, char state,
                                   TableFlavour flavour) {
  double table[26];
  buildChosenKeyboardPrTable(parameters.model, parameters.keyboard, state, table);
  std::vector<double> taken(26);
  takeTable(table, 26, flavour, taken.data());
  return taken;
}

// The table from `state` of n-letter words as `numbers` holds it: its
// entries, then its swap entries when the record has swaps.
std::vector<double> heldTable(ChannelTables& numbers, int n, int state) {
  const NumberForm::Length& length = numbers.length(n);
  const double* entries = NumberForm::tableOf(length, n, state);
  std::vector<double> held(entries, entries + (state < 0 ? n : n + 1));
  if (numbers.record().P_swap != 0.0) {
    const double* swaps = length.swaps.data() + (n - 1) * (state + 1);
    held.insert(held.end(), swaps, swaps + n - 1);
  }
  return held;
}

// Every kind of kept table, at a few keys, is typosim's builders' table
// under `parameters`, bit for bit.
void expectExactTablesOf(KeptTables& kept, const ModelParameters& parameters) {
  for (char state : {'a', 'm', 'z', ',', '\xC8'}) {
    SCOPED_TRACE(static_cast<int>(state));
    EXPECT_TRUE(isDrawTableOf(kept.keyboard(state), exactKeyboard(parameters, state)));
  }
  for (int n : {1, 3, 20, maxWordLength}) {
    for (int state : {-1, 0, n / 2, n - 1}) {
      SCOPED_TRACE(testing::Message() << n << " letters, from " << state);
      EXPECT_TRUE(isDrawTableOf(kept.spelling(n, state), exactSpelling(parameters, n, state)));
    }
  }
}

TEST(TableStoreTest, KeptTablesFollowTheRecordOfTheLastRefresh) {
  KeptTables kept;
  CapturedOutput output;
  kept.refresh(defaultModelParameters);
  expectExactTablesOf(kept, defaultModelParameters);
  kept.refresh(oddModel);
  expectExactTablesOf(kept, oddModel);
  kept.refresh(oddModel);
  expectExactTablesOf(kept, oddModel);
  kept.refresh(defaultModelParameters);
  expectExactTablesOf(kept, defaultModelParameters);
  EXPECT_EQ(output.text(), "");
}

// A record differing in any one field, the keyboard, its learned rows and
// P_swap included, gives its own tables; the same record keeps the tables it
// built.
TEST(TableStoreTest, ChannelTablesFollowEveryFieldOfTheRecord) {
  TypistParameters movedKey = typist(oddModel, 0.25, true);
  movedKey.keyboard.name = "qwerty, q moved";
  movedKey.keyboard.layout.centre['q' - 'a'].x += 0.5;
  TypistParameters learnedKeys = movedKey;
  learnedKeys.keyboard.name = "learned rows";
  learnedKeys.keyboard.learned.on = true;
  for (int t = 0; t < 26; ++t) learnedKeys.keyboard.learned.rows['q' - 'a'][t] = 1.0 / 26;
  TypistParameters otherLearnedKeys = learnedKeys;
  otherLearnedKeys.keyboard.name = "other learned rows";
  otherLearnedKeys.keyboard.learned.rows['q' - 'a'][0] = 2.0 / 26;
  otherLearnedKeys.keyboard.learned.rows['q' - 'a'][1] = 0.0;
  const TypistParameters records[] = {typist(defaultModelParameters, 0.0, false),
                                      typist(oddModel, 0.0, false),
                                      typist(oddModel, 0.0, true),
                                      typist(oddModel, 0.25, true),
                                      movedKey,
                                      learnedKeys,
                                      otherLearnedKeys,
                                      typist(defaultModelParameters, 0.0, false)};
  ChannelTables tables;
  tables.start(records[0], NumberForm(TableFlavour::kModel));
  for (const TypistParameters& record : records) {
    SCOPED_TRACE(record.keyboard.name + " " + std::to_string(record.P_swap));
    tables.refresh(record);
    const double* keys = tables.keyboard('q').data();
    EXPECT_EQ(std::vector<double>(keys, keys + 26),
              finiteKeyboard(record, 'q', TableFlavour::kModel));
    EXPECT_EQ(heldTable(tables, 4, 1), finiteSpelling(record, 4, 1, TableFlavour::kModel));
    tables.refresh(record);
    EXPECT_EQ(tables.keyboard('q').data(), keys);
  }
}

// Each form holds its builders' numbers: the model's doubles, their realised
// chances (a table and its swap entries realised together) and draw tables,
// with and without swaps, on the ring and on QWERTY.
TEST(TableStoreTest, EachFormHoldsItsBuildersNumbers) {
  for (double P_swap : {0.0, 0.2}) {
    for (bool qwerty : {false, true}) {
      TypistParameters record = typist(oddModel, P_swap, qwerty);
      SCOPED_TRACE(record.keyboard.name + " " + std::to_string(P_swap));
      DrawTables drawn(record);
      for (TableFlavour flavour : {TableFlavour::kModel, TableFlavour::kRealised}) {
        ChannelTables numbers;
        numbers.start(record, NumberForm(flavour));
        for (int n : {1, 2, 7, maxWordLength}) {
          for (int state = -1; state < n; ++state) {
            std::vector<double> expected = finiteSpelling(record, n, state, flavour);
            ASSERT_EQ(heldTable(numbers, n, state), expected) << n << " letters, from " << state;
            if (flavour == TableFlavour::kModel) {
              ASSERT_TRUE(isDrawTableOf(drawn.spelling(n, state), expected)) << n << ", " << state;
            }
          }
        }
        for (char c = 'a'; c <= 'z'; ++c) {
          const double* keys = numbers.keyboard(c).data();
          EXPECT_EQ(std::vector<double>(keys, keys + 26), finiteKeyboard(record, c, flavour)) << c;
          if (flavour == TableFlavour::kModel) {
            EXPECT_TRUE(isDrawTableOf(drawn.keyboard(c), finiteKeyboard(record, c, flavour)));
          }
        }
      }
    }
  }
}

}  // namespace

}  // namespace typosim
