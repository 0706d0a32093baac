// Tests of the sampler: the index each grid point selects, the report of an
// unsound sum, and one generator value per draw.
#include "models/sampler.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "models/random_generator.h"
#include "testing/captured_output.h"
#include "testing/collected_warnings.h"
#include "testing/seed_inversion.h"

namespace typosim {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Grid points firstK to lastK (k / 1001) select `index`.
struct Range {
  int firstK;
  int lastK;
  int index;
};

struct SamplerCase {
  const char* name;
  std::vector<double> table;
  std::vector<Range> ranges;  // together they cover k = 0 to 1000 in order
  const char* reportedSum;    // the sum of the two warning lines, or nullptr
};

std::string expectedReport(const char* sum) {
  if (sum == nullptr) return "";
  return std::string("Something is wrong with a random sampleing\n") +
         "The sum of all probabilities in the table is " + sum + "\n";
}

// Draws once from `table` at grid point k and checks the index, what was
// printed, and that exactly one generator value was taken.
void expectDrawAt(int k, const std::vector<double>& table, int index, const std::string& report) {
  SCOPED_TRACE(::testing::Message() << "k = " << k);
  RandomGenerator generator = {seedForFirstDraw(k)};
  RandomGenerator oneValueOn = generator;
  ASSERT_EQ(nextRandom(oneValueOn), k);
  CapturedOutput output;
  CollectedWarnings warnings;
  EXPECT_EQ(sampleFromPrTable(table.data(), static_cast<int>(table.size()), generator, warnings),
            index);
  EXPECT_EQ(generator.state, oneValueOn.state);
  EXPECT_EQ(warnings.text(), report);
  EXPECT_EQ(output.text(), "");
}

// The draw rule on tables with zero, negative and not-a-number entries:
// which grid points select which index.
std::vector<SamplerCase> samplerCases() {
  return {
      {"initial table of three letters",
       {4.0 / 7, 2.0 / 7, 1.0 / 7},
       {{0, 572, 0}, {573, 858, 1}, {859, 1000, 2}},
       nullptr},
      {"transition of one letter", {0.2, 0.8}, {{0, 200, 0}, {201, 1000, 1}}, nullptr},
      {"leading zero is never drawn",
       {0.0, 0.2, (2.0 / 3) * 0.8, (1.0 / 3) * 0.8},
       {{0, 200, 1}, {201, 734, 2}, {735, 1000, 3}},
       nullptr},
      {"zero between is skipped", {0.5, 0.0, 0.5}, {{0, 500, 0}, {501, 1000, 2}}, nullptr},
      {"one-hot", {0.0, 0.0, 1.0, 0.0}, {{0, 1000, 2}}, nullptr},
      {"negative entry is never drawn", {-0.5, 1.5}, {{0, 1000, 1}}, nullptr},
      {"one entry", {1.0}, {{0, 1000, 0}}, nullptr},
      {"one entry on the upper bound", {1.001}, {{0, 1000, 0}}, nullptr},
      {"sum on the lower bound", {0.499, 0.5, 0.0}, {{0, 499, 0}, {500, 1000, 1}}, nullptr},
      {"sum 0.5", {0.25, 0.25, 0.0}, {{0, 250, 0}, {251, 1000, 1}}, "0.5"},
      {"sum 1.2", {0.6, 0.6}, {{0, 600, 0}, {601, 1000, 1}}, "1.2"},
      {"all zero", {0.0, 0.0, 0.0}, {{0, 1000, 2}}, "0"},
      {"not a number inside", {0.3, kNaN, 0.7}, {{0, 300, 0}, {301, 1000, 2}}, nullptr},
      {"nothing but not a number", {kNaN, kNaN, kNaN}, {{0, 1000, 2}}, nullptr},
  };
}

// The index that the case's ranges give grid point k.
int indexAt(const SamplerCase& c, int k) {
  for (const Range& range : c.ranges) {
    if (k >= range.firstK && k <= range.lastK) return range.index;
  }
  return -1;
}

TEST(SamplerTest, EveryGridPointSelectsTheExpectedIndex) {
  const std::vector<SamplerCase> cases = samplerCases();
  for (const SamplerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string report = expectedReport(c.reportedSum);
    int nextK = 0;
    for (const Range& range : c.ranges) {
      ASSERT_EQ(range.firstK, nextK);
      for (int k = range.firstK; k <= range.lastK; ++k) {
        expectDrawAt(k, c.table, range.index, report);
      }
      nextK = range.lastK + 1;
    }
    ASSERT_EQ(nextK, 1001);
  }
}

// The realised chances are what the draws give over all the generator's
// values: each k from 0 to 735 stands for 33 of them, each later k for 32.
TEST(SamplerTest, RealisedTableIsTheChanceOfEachDraw) {
  const std::vector<std::vector<double>> tables = {
      {4.0 / 7, 2.0 / 7, 1.0 / 7},
      {0.0, 0.2, (2.0 / 3) * 0.8, (1.0 / 3) * 0.8},
      {0.5, 0.0, 0.5},
      {-0.5, 1.5},
      {1.0},
      {0.25, 0.25, 0.0},
      {0.6, 0.6},
      {0.0, 0.0, 0.0},
      {0.3, kNaN, 0.7},
      {0.999, 0.0005, 0.0004, 0.0001},
      {0.0004, 0.3, 0.0003, 0.0002, 0.0, 0.2, 0.0009, 0.0011, 0.4, 0.0971},
      {kNaN, kNaN, kNaN}};
  for (const std::vector<double>& table : tables) {
    const int size = static_cast<int>(table.size());
    std::vector<double> drawn(size, 0.0);
    DroppedWarnings warnings;
    for (int k = 0; k <= 1000; ++k) {
      RandomGenerator generator = {seedForFirstDraw(k)};
      drawn[sampleFromPrTable(table.data(), size, generator, warnings)] +=
          (k <= 735 ? 33 : 32) / 32768.0;
    }
    std::vector<double> realised(size, -1.0);
    CapturedOutput output;
    realisedPrTable(table.data(), size, realised.data());
    EXPECT_EQ(output.text(), "");
    EXPECT_EQ(realised, drawn) << ::testing::PrintToString(table);
  }
}

// Typing draws through prepared tables: every generator value selects from
// a prepared table the index that the rule gives its grid point, and a draw
// reports and consumes as the direct draw does.
TEST(SamplerTest, PreparedTableSelectsWhatTheRuleSelects) {
  for (const SamplerCase& c : samplerCases()) {
    SCOPED_TRACE(c.name);
    DrawTable prepared;
    {
      CapturedOutput output;
      prepareDrawTable(c.table.data(), static_cast<int>(c.table.size()), &prepared);
      EXPECT_EQ(output.text(), "");
    }
    for (int value = 0; value < randomValueCount; ++value) {
      ASSERT_EQ(selectDrawIndex(prepared, value), indexAt(c, value % gridPoints))
          << "generator value " << value;
    }
    for (int k : {0, 1, 500, 1000}) {
      RandomGenerator generator = {seedForFirstDraw(k)};
      RandomGenerator oneValueOn = generator;
      nextRandom(oneValueOn);
      CollectedWarnings warnings;
      EXPECT_EQ(sampleFromDrawTable(prepared, generator, warnings), indexAt(c, k));
      EXPECT_EQ(generator.state, oneValueOn.state);
      EXPECT_EQ(warnings.text(), expectedReport(c.reportedSum));
    }
  }
}

// Larger tables of every size a prepared table holds, their entries mixed
// with zeros, negative and not-a-number ones: each grid point selects what
// the direct draw selects.
TEST(SamplerTest, PreparedTableAgreesWithTheDirectDrawOnLargeTables) {
  std::uint32_t state = 12345u;
  auto nextEntry = [&state]() {
    state = state * 1664525u + 1013904223u;
    switch ((state >> 24) % 8) {
      case 0:
        return 0.0;
      case 1:
        return -0.01;
      case 2:
        return kNaN;
      default:
        return ((state >> 8) % 1000) / 40000.0;
    }
  };
  for (int size : {1, 2, 26, 100, 255, maxDrawTableSize}) {
    SCOPED_TRACE(size);
    std::vector<double> table(size);
    for (double& entry : table) entry = nextEntry();
    DrawTable prepared;
    prepareDrawTable(table.data(), size, &prepared);
    DroppedWarnings warnings;
    for (int k = 0; k < gridPoints; ++k) {
      RandomGenerator generator = {seedForFirstDraw(k)};
      ASSERT_EQ(selectDrawIndex(prepared, k),
                sampleFromPrTable(table.data(), size, generator, warnings))
          << k;
    }
  }
}

TEST(SamplerTest, GridPointIsTheDrawModulo1001) {
  const std::vector<double> table = {4.0 / 7, 2.0 / 7, 1.0 / 7};
  const int draws[][2] = {
      {1001 + 572, 0}, {1001 + 573, 1}, {1001 + 859, 2}, {32 * 1001, 0}, {32767, 1}};
  for (const auto& draw : draws) {
    SCOPED_TRACE(draw[0]);
    RandomGenerator generator = {seedForFirstDraw(draw[0])};
    DroppedWarnings warnings;
    EXPECT_EQ(sampleFromPrTable(table.data(), 3, generator, warnings), draw[1]);
  }
}

}  // namespace

// chanceOfDrawing agrees with realisedPrTable on tables with zero entries,
// ties on grid points and a sum below 1.
TEST(ChanceOfDrawingTest, EqualsTheRealisedTable) {
  const std::vector<std::vector<double>> tables = {{4.0 / 7, 2.0 / 7, 1.0 / 7},
                                                   {0, 0.2, 8.0 / 15, 4.0 / 15},
                                                   {0.499, 0.5, 0},
                                                   {0.25, 0.25, 0},
                                                   {1.0},
                                                   {0.2, 0.8}};
  for (const std::vector<double>& table : tables) {
    int size = static_cast<int>(table.size());
    DrawTable prepared;
    prepareDrawTable(table.data(), size, &prepared);
    std::vector<double> realised(size);
    realisedPrTable(table.data(), size, realised.data());
    for (int i = 0; i < size; ++i) EXPECT_DOUBLE_EQ(realised[i], chanceOfDrawing(prepared, i));
  }
}

}  // namespace typosim
