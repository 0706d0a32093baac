// Tests of the kept tables: what they hold, when they are rebuilt, and that
// a caller's own record leaves the global one alone.
#include "models/kept_tables.h"

#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "models/keyboard_model.h"
#include "models/parameters.h"
#include "models/random_generator.h"
#include "models/sampler.h"
#include "models/spelling_model.h"
#include "testing/captured_output.h"
#include "testing/default_parameters.h"
#include "testing/seed_inversion.h"

namespace {

// Whether `kept` is what preparing `table` gives, bit for bit.
bool isPreparedFrom(const PreparedPrTable& kept, const std::vector<double>& table) {
  PreparedPrTable fresh;
  preparePrTable(table.data(), static_cast<int>(table.size()), &fresh);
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
  for (char state : {'a', 'm', 'z', ',', '\xC8'}) {
    SCOPED_TRACE(static_cast<int>(state));
    EXPECT_TRUE(isPreparedFrom(keptKeyboardTable(kept, state), keyboardTable(parameters, state)));
  }
  for (int n : {1, 3, 20, maxKeptWordLength}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(isPreparedFrom(keptInitialTable(kept, n), initialTable(parameters, n)));
    for (int current : {0, n / 2, n - 1}) {
      EXPECT_TRUE(isPreparedFrom(keptTransitionTable(kept, n + 1, current),
                                 transitionTable(parameters, n + 1, current)));
    }
  }
}

class KeptTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { restoreDefaultParameters(); }
  void TearDown() override { restoreDefaultParameters(); }
};

TEST_F(KeptTablesTest, TablesFollowTheRecordOfTheLastRefresh) {
  ModelParameters odd = defaultModelParameters;
  setHit(odd, 0.9);
  setMoveOn(odd, 0.3);
  odd.deg_kb = 0.5;
  odd.deg_sp = 3.0;
  KeptTables kept;
  CapturedOutput output;
  refreshKeptTables(kept, defaultModelParameters);
  expectTablesOf(kept, defaultModelParameters);
  refreshKeptTables(kept, odd);
  expectTablesOf(kept, odd);
  refreshKeptTables(kept, odd);
  expectTablesOf(kept, odd);
  refreshKeptTables(kept, defaultModelParameters);
  expectTablesOf(kept, defaultModelParameters);
  EXPECT_EQ(output.text(), "");
}

TEST_F(KeptTablesTest, ACallersOwnRecordLeavesTheGlobalOneAndItsTablesAlone) {
  ModelParameters own = defaultModelParameters;
  setHit(own, 1.0);
  KeptTables kept;
  refreshKeptTables(kept, own);
  expectTablesOf(kept, own);
  EXPECT_EQ(std::memcmp(&modelParameters, &defaultModelParameters, sizeof modelParameters), 0);
  expectTablesOf(keptTablesOfModelParameters(), defaultModelParameters);
  expectTablesOf(kept, own);
}

TEST_F(KeptTablesTest, AChangeOfTheGlobalRecordAppliesToTheVeryNextDraw) {
  seedRandomGenerator(seedForFirstDraw(0));
  EXPECT_EQ(typeOneChar('q'), 'a');  // grid point 0 selects the first drawable key
  setHit(modelParameters, 1.0);
  for (int k : {0, 500, 1000}) {
    seedRandomGenerator(seedForFirstDraw(k));
    EXPECT_EQ(typeOneChar('q'), 'q') << k;
  }
  setHit(modelParameters, 0.0);
  for (int k : {0, 500, 1000}) {
    seedRandomGenerator(seedForFirstDraw(k));
    EXPECT_NE(typeOneChar('q'), 'q') << k;
  }
  setMoveOn(modelParameters, 0.0);
  for (int k : {0, 1000}) {
    seedRandomGenerator(seedForFirstDraw(k));
    EXPECT_EQ(drawNextState(4, 1), 1) << k;
  }
}

// Words beyond the cap draw from tables built for the draw: the same index
// and the same generator value as the direct draw from the built table.
TEST_F(KeptTablesTest, WordsBeyondTheCapDrawAsTheDirectDraw) {
  const int n = maxKeptWordLength + 50;
  const std::vector<double> initial = initialTable(modelParameters, n);
  const std::vector<double> transition = transitionTable(modelParameters, n + 1, 7);
  for (int k : {0, 1, 400, 735, 1000, 32767}) {
    SCOPED_TRACE(k);
    seedRandomGenerator(seedForFirstDraw(k));
    const int expectedInitial = sampleFromPrTable(initial.data(), n);
    const int expectedNext = sampleFromPrTable(transition.data(), n + 1);
    const int following = nextRandom();
    seedRandomGenerator(seedForFirstDraw(k));
    EXPECT_EQ(drawInitialState(n), expectedInitial);
    EXPECT_EQ(drawNextState(n + 1, 7), expectedNext);
    EXPECT_EQ(nextRandom(), following);
  }
}

}  // namespace
