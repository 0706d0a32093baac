// Tests of the kept tables: what they hold and when they are rebuilt.
#include "models/kept_tables.h"

#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "models/spelling_model.h"
#include "testing/captured_output.h"

namespace typosim {

namespace {

// Whether `kept` is what preparing `table` gives, bit for bit.
bool isPreparedFrom(const DrawTable& kept, const std::vector<double>& table) {
  DrawTable fresh;
  prepareDrawTable(table.data(), static_cast<int>(table.size()), &fresh);
  // Comparing bytes tells -0 from 0 and lets equal NaN bits match, which == would not do.
  return std::memcmp(&kept.sum, &fresh.sum, sizeof fresh.sum) == 0 &&
         std::memcmp(kept.selected, fresh.selected, sizeof fresh.selected) == 0;
}

std::vector<double> keyboardTable(const ModelParameters& parameters, char state) {
  std::vector<double> table(26);
  buildKeyboardPrTable(parameters, state, table.data());
  return table;
}

std::vector<double> initialTable(const ModelParameters& parameters, int n) {
  std::vector<double> table(n);
  buildInitialPrTable(parameters, table.data(), n);
  return table;
}

std::vector<double> transitionTable(const ModelParameters& parameters, int size, int current) {
  std::vector<double> table(size);
  buildTransitionPrTable(parameters, table.data(), size, current);
  return table;
}

// Every kind of kept table, at a few keys, matches the builders under
// `parameters`.
void expectTablesOf(KeptTables& kept, const ModelParameters& parameters) {
  // The last two states are not letters. '\xC8' is negative where char is signed, so it also
  // checks that the slot is found through the unsigned code, 200.
  for (char state : {'a', 'm', 'z', ',', '\xC8'}) {
    SCOPED_TRACE(static_cast<int>(state));
    EXPECT_TRUE(isPreparedFrom(keptKeyboardTable(kept, state), keyboardTable(parameters, state)));
  }
  // Rising lengths make the spelling slots grow between the calls on a new set, and tables already
  // kept have to survive each resize.
  for (int n : {1, 3, 20, maxWordLength}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(isPreparedFrom(keptInitialTable(kept, n), initialTable(parameters, n)));
    // The first, a middle and the last letter state; for n = 1 all three are 0, so the second and
    // third calls read the table that the first one kept.
    for (int current : {0, n / 2, n - 1}) {
      EXPECT_TRUE(isPreparedFrom(keptTransitionTable(kept, n + 1, current),
                                 transitionTable(parameters, n + 1, current)));
    }
  }
}

TEST(KeptTablesTest, TablesFollowTheRecordOfTheLastRefresh) {
  ModelParameters odd = defaultModelParameters;
  setHit(odd, 0.9);
  setMoveOn(odd, 0.3);
  odd.deg_kb = 0.5;
  odd.deg_sp = 3.0;
  KeptTables kept;
  CapturedOutput output;
  // A new set already follows the default record, so this refresh changes nothing; the tables are
  // built because their slots start at generation 0 and the set at 1.
  refreshKeptTables(kept, defaultModelParameters);
  expectTablesOf(kept, defaultModelParameters);
  refreshKeptTables(kept, odd);
  expectTablesOf(kept, odd);
  // The same bits again keep the generation, so the check that follows reads kept tables rather
  // than new ones.
  refreshKeptTables(kept, odd);
  expectTablesOf(kept, odd);
  // Going back to an earlier record moves to a new generation too, so the tables of `odd` must not
  // be served here.
  refreshKeptTables(kept, defaultModelParameters);
  expectTablesOf(kept, defaultModelParameters);
  EXPECT_EQ(output.text(), "");
}

}  // namespace

}  // namespace typosim

