// Tests of the models' generator: the same sequence on every platform.
#include "models/random_generator.h"

#include <cstdint>
#include <vector>

#include "gtest/gtest.h"

namespace typosim {

namespace {

std::vector<int> firstDraws(std::uint32_t seed, int count) {
  RandomGenerator generator = {seed};
  std::vector<int> draws;
  for (int i = 0; i < count; ++i) draws.push_back(nextRandom(generator));
  return draws;
}

TEST(RandomGeneratorTest, SeedsGiveTheKnownSequences) {
  EXPECT_EQ(firstDraws(1, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
  EXPECT_EQ(firstDraws(0, 3), (std::vector<int>{38, 7719, 21238}));
  EXPECT_EQ(firstDraws(0xFFFFFFFFu, 3), (std::vector<int>{35, 29739, 3374}));
  EXPECT_EQ(firstDraws(123456789, 3), (std::vector<int>{13259, 26974, 13551}));
}

// Two values at once are the next two values, from every kind of state.
TEST(RandomGeneratorTest, TwoAtOnceAreTheNextTwo) {
  for (std::uint32_t seed : {0u, 1u, 2u, 41u, 123456789u, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
    RandomGenerator one = {seed};
    RandomGenerator two = {seed};
    for (int i = 0; i < 1000; ++i) {
      int first = nextRandom(one);
      int second = nextRandom(one);
      TwoRandomValues values = nextTwoRandom(two);
      ASSERT_EQ(values.first, first) << seed << " step " << i;
      ASSERT_EQ(values.second, second) << seed << " step " << i;
      ASSERT_EQ(two.state, one.state) << seed << " step " << i;
    }
  }
}

}  // namespace

}  // namespace typosim
