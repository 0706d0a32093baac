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

}  // namespace

}  // namespace typosim
