// The learner on small hand-made data: estimates that stop on a bound, and
// the conditional likelihood of --errors-only against the plain forms.
#include "models/parameter_fitting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "models/parameters.h"
#include "models/typing_probability.h"

namespace typosim {

namespace {

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// One-letter words typed once each, every miss on a neighbouring key: the
// keyboard's decay is as steep as the search allows, and a typist who never
// repeats moves on for certain.
TEST(ParameterFittingTest, AnEstimateBeyondTheRangeStopsOnItsBound) {
  std::vector<TypingPair> pairs = {{"a", "a", 3}, {"a", "b", 1}, {"m", "l", 1}, {"q", "q", 5}};
  FitResult fit = fitParameters(defaultModelParameters, pairs, FitSettings());
  EXPECT_NEAR(fit.parameters.P_hit, 0.8, 1e-12);
  EXPECT_EQ(fit.parameters.deg_kb, maxFittedDegree);
  EXPECT_EQ(fit.parameters.P_moveOn, 1.0);
  EXPECT_EQ(fit.parameters.deg_sp, defaultModelParameters.deg_sp);  // one letter: no skips
  EXPECT_TRUE(has(fit.onBounds, "deg_kb"));
  EXPECT_TRUE(has(fit.onBounds, "P_moveOn"));
  EXPECT_FALSE(has(fit.onBounds, "P_hit"));
  EXPECT_GT(fit.endLogLikelihood, fit.startLogLikelihood);
  EXPECT_TRUE(std::isfinite(fit.endLogLikelihood));
}

// log(P(t|w) / (1 - P(w|w))) per pair, pairs typed right left out; for a
// word typed right nearly always the complement keeps its digits where
// 1 - P(w|w) computed plainly would lose most of them.
TEST(ParameterFittingTest, ErrorsOnlyLikelihoodIsConditionedOnTheTypingDiffering) {
  ModelParameters careful = {1e-9, 1.0 - 1e-9, 4.0, 1.0 - 1e-9, 1e-9, 3.0};
  std::vector<TypingPair> pairs = {{"his", "hs", 2}, {"his", "his", 7}, {"a", "b", 1}};
  double expected = 0.0;
  for (const TypingPair& pair : {pairs[0], pairs[2]}) {
    double typed =
        probabilityOfTyping(careful, pair.wanted.c_str(), pair.typed.c_str(), TableFlavour::kModel);
    double same = probabilityOfTyping(careful, pair.wanted.c_str(), pair.wanted.c_str(),
                                      TableFlavour::kModel);
    expected += pair.count * (std::log(typed) - std::log1p(-same));
  }
  double conditional = logLikelihoodOfPairs(careful, pairs, true);
  EXPECT_NEAR(conditional, expected, 1e-6 * std::fabs(expected));
  double plain = 0.0;
  for (const TypingPair& pair : pairs) {
    plain += pair.count * std::log(probabilityOfTyping(careful, pair.wanted.c_str(),
                                                       pair.typed.c_str(), TableFlavour::kModel));
  }
  EXPECT_NEAR(logLikelihoodOfPairs(careful, pairs, false), plain, 1e-12 * std::fabs(plain));
}

}  // namespace

}  // namespace typosim
