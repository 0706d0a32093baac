// The learner against data typed by the library at known parameters: the
// estimates come back, the log-likelihood only rises and ends at least as
// high as the truth's, and the conditional likelihood of --errors-only
// recovers the same from the misspellings alone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "models/keyboard_layout.h"
#include "models/parameter_fitting.h"
#include "models/parameters.h"
#include "testing/typed_pairs.h"

namespace typosim {

namespace {

// A fit from the defaults, and the log-likelihoods it passed through.
struct FitTrace {
  FitResult result;
  std::vector<double> logLikelihoods;  // the start, then one per iteration
};

FitTrace fitFromDefaults(const std::vector<TypingPair>& pairs, bool errorsOnly) {
  FitTrace trace;
  FitSettings settings;
  settings.errorsOnly = errorsOnly;
  settings.progress = [&trace](int, double logLikelihood) {
    trace.logLikelihoods.push_back(logLikelihood);
  };
  trace.result = fitParameters(defaultModelParameters, pairs, settings);
  trace.logLikelihoods.insert(trace.logLikelihoods.begin(), trace.result.startLogLikelihood);
  return trace;
}

// Within `probability` of the truth for P_hit and P_moveOn, and within the
// share `degree` of it for each deg_.
void expectRecovered(const ModelParameters& fitted, const ModelParameters& truth,
                     double probability, double degree) {
  EXPECT_NEAR(fitted.P_hit, truth.P_hit, probability);
  EXPECT_NEAR(fitted.P_moveOn, truth.P_moveOn, probability);
  EXPECT_NEAR(fitted.deg_kb, truth.deg_kb, degree * truth.deg_kb);
  EXPECT_NEAR(fitted.deg_sp, truth.deg_sp, degree * truth.deg_sp);
  EXPECT_EQ(fitted.P_miss, 1.0 - fitted.P_hit);
  EXPECT_EQ(fitted.P_repeat, 1.0 - fitted.P_moveOn);
}

// The log-likelihood never falls from one iteration to the next, and ends
// at least as high as the truth's on the same data (relative 1e-12).
void expectClimbsPastTheTruth(const FitTrace& trace, const std::vector<TypingPair>& pairs,
                              const ModelParameters& truth, bool errorsOnly) {
  ASSERT_GE(trace.logLikelihoods.size(), 2u);
  for (size_t i = 1; i < trace.logLikelihoods.size(); ++i) {
    double before = trace.logLikelihoods[i - 1];
    EXPECT_GE(trace.logLikelihoods[i], before - 1e-12 * std::fabs(before)) << "iteration " << i;
  }
  double truthLogLikelihood = logLikelihoodOfPairs(truth, pairs, errorsOnly);
  double end = trace.result.endLogLikelihood;
  EXPECT_EQ(end, logLikelihoodOfPairs(trace.result.parameters, pairs, errorsOnly));
  EXPECT_GE(end, truthLogLikelihood - 1e-12 * std::fabs(truthLogLikelihood));
  EXPECT_GT(end, trace.result.startLogLikelihood);
}

// Data drawn by the sampler follow its realised tables, a grid of 1001
// points, while the fit is in the model flavour. Fitted on 400,000 pairs
// (seed 7) the three typists below come out at P_hit +0.0008, +0.0026,
// +0.0001; deg_kb -0.5 %, +0.06 %, -1.0 %; P_moveOn -0.0021, -0.0023,
// -0.0015; deg_sp +2.1 %, +1.4 %, +2.1 %: that much of each tolerance is the
// grid's, the rest is left for the noise of 20,000 pairs.
const ModelParameters sloppyTypist = typist(0.85, 3, 0.9, 4);
const ModelParameters defaultTypist = typist(0.6, 2, 0.8, 2);
const ModelParameters carefulTypist = typist(0.95, 3, 0.97, 4);
const std::uint32_t dataSeed = 2;
const int pairCount = 20000;

TEST(ParameterRecoveryTest, AllPairsGiveBackTheTypist) {
  for (const ModelParameters& truth : {sloppyTypist, defaultTypist}) {
    SCOPED_TRACE("P_hit " + std::to_string(truth.P_hit));
    std::vector<TypingPair> pairs = typedPairs(truth, pairCount, dataSeed);
    FitTrace trace = fitFromDefaults(pairs, false);
    expectRecovered(trace.result.parameters, truth, 0.01, 0.03);
    expectClimbsPastTheTruth(trace, pairs, truth, false);
    EXPECT_TRUE(trace.result.onBounds.empty());
  }
}

// The careful typist types 31 % of the article's words right, so
// a denominator that is wrong or lost shows in the estimates.
TEST(ParameterRecoveryTest, MisspellingsAloneGiveBackTheTypistWithErrorsOnly) {
  for (const ModelParameters& truth : {sloppyTypist, defaultTypist, carefulTypist}) {
    SCOPED_TRACE("P_hit " + std::to_string(truth.P_hit));
    std::vector<TypingPair> pairs = typedPairs(truth, pairCount, dataSeed);
    FitTrace trace = fitFromDefaults(errorsOf(pairs), true);
    expectRecovered(trace.result.parameters, truth, 0.02, 0.05);
    expectClimbsPastTheTruth(trace, errorsOf(pairs), truth, true);
    // The pairs typed right are what the conditioning leaves out.
    EXPECT_EQ(logLikelihoodOfPairs(truth, pairs, true),
              logLikelihoodOfPairs(truth, errorsOf(pairs), true));
  }
}

// A typist on the QWERTY keyboard who swaps letters, fitted from the defaults
// on that keyboard with swaps started at 0.01.
TEST(ParameterRecoveryTest, AQwertyTypistWhoSwapsComesBack) {
  TypistParameters truth;
  truth.model = sloppyTypist;
  truth.P_swap = 0.05;
  truth.keyboard = usQwertyChoice();
  std::vector<TypingPair> pairs = typedPairs(truth, pairCount, dataSeed);
  TypistParameters start = truth;
  start.model = defaultModelParameters;
  start.P_swap = 0.01;
  std::vector<double> logLikelihoods;
  FitSettings settings;
  settings.progress = [&logLikelihoods](int, double logLikelihood) {
    logLikelihoods.push_back(logLikelihood);
  };
  FitResult result = fitParameters(start, pairs, settings);
  expectRecovered(result.parameters, truth.model, 0.01, 0.03);
  EXPECT_NEAR(result.typist.P_swap, truth.P_swap, 0.005);
  for (size_t i = 1; i < logLikelihoods.size(); ++i) {
    EXPECT_GE(logLikelihoods[i], logLikelihoods[i - 1] - 1e-12 * std::fabs(logLikelihoods[i - 1]));
  }
  double truthLogLikelihood = logLikelihoodOfPairs(truth, pairs, false);
  EXPECT_GE(result.endLogLikelihood, truthLogLikelihood - 1e-12 * std::fabs(truthLogLikelihood));
}

// A typist who drops doubles, fitted with P_undouble started at 0.01 (and
// swaps); a fit that is not asked to fit P_undouble keeps the start's. A
// dropped double and a skip over the letter land alike, so the estimate is
// noisier than the others: 0.326 on these 20,000 pairs, 0.294 on 100,000
// (seed 5).
TEST(ParameterRecoveryTest, ATypistWhoDropsDoublesComesBack) {
  TypistParameters truth;
  truth.model = sloppyTypist;
  truth.P_undouble = 0.3;
  truth.P_swap = 0.03;
  std::vector<TypingPair> pairs = typedPairs(truth, pairCount, dataSeed);
  TypistParameters start = truth;
  start.model = defaultModelParameters;
  start.P_undouble = 0.01;
  start.P_swap = 0.01;
  FitSettings settings;
  settings.fitUndouble = true;
  FitResult result = fitParameters(start, pairs, settings);
  expectRecovered(result.parameters, truth.model, 0.01, 0.03);
  EXPECT_NEAR(result.typist.P_undouble, truth.P_undouble, 0.04);
  EXPECT_NEAR(result.typist.P_swap, truth.P_swap, 0.01);
  double truthLogLikelihood = logLikelihoodOfPairs(truth, pairs, false);
  EXPECT_GE(result.endLogLikelihood, truthLogLikelihood - 1e-12 * std::fabs(truthLogLikelihood));
  settings.fitUndouble = false;
  settings.maxIterations = 3;
  EXPECT_EQ(fitParameters(start, pairs, settings).typist.P_undouble, 0.01);
}

// A typist who inserts keys, on the ring and (swapping too) on QWERTY,
// fitted with its inserted keys started at P_insert 0.01, the default
// mixture and an even table: the chance, the mixture's weights and the
// table come back. The table can stand for any key, so it takes some of the
// other parts' keys: on QWERTY (seed 2) it ends at 0.32 with q 0.41 and z
// 0.39, the fit's likelihood above the truth's.
TEST(ParameterRecoveryTest, ATypistWhoInsertsKeysComesBack) {
  for (bool qwerty : {false, true}) {
    SCOPED_TRACE(qwerty ? "qwerty" : "ring");
    TypistParameters truth;
    truth.model = sloppyTypist;
    truth.insert.P_insert = 0.1;
    truth.insert.next = 0.4;
    truth.insert.near = 0.35;
    truth.insert.table = 0.25;
    for (double& key : truth.insert.keys) key = 0.0;
    truth.insert.keys['q' - 'a'] = 0.5;
    truth.insert.keys['z' - 'a'] = 0.5;
    if (qwerty) {
      truth.P_swap = 0.03;
      truth.keyboard = usQwertyChoice();
    }
    std::vector<TypingPair> pairs = typedPairs(truth, pairCount, dataSeed);
    TypistParameters start = truth;
    start.model = defaultModelParameters;
    start.insert = InsertedKeys();
    start.insert.P_insert = 0.01;
    std::vector<double> logLikelihoods;
    FitSettings settings;
    settings.insertions = true;
    settings.progress = [&logLikelihoods](int, double logLikelihood) {
      logLikelihoods.push_back(logLikelihood);
    };
    FitResult result = fitParameters(start, pairs, settings);
    expectRecovered(result.parameters, truth.model, 0.01, 0.05);
    const InsertedKeys& fitted = result.typist.insert;
    EXPECT_NEAR(fitted.P_insert, truth.insert.P_insert, 0.01);
    EXPECT_NEAR(fitted.next, truth.insert.next, 0.05);
    EXPECT_NEAR(fitted.near, truth.insert.near, 0.05);
    EXPECT_NEAR(fitted.table, truth.insert.table, 0.1);
    EXPECT_NEAR(fitted.keys['q' - 'a'], 0.5, 0.15);
    EXPECT_NEAR(fitted.keys['z' - 'a'], 0.5, 0.15);
    EXPECT_GT(fitted.keys['a' - 'a'], 0.0);
    EXPECT_NEAR(fitted.next + fitted.near + fitted.table, 1.0, 1e-12);
    if (qwerty) {
      EXPECT_NEAR(result.typist.P_swap, truth.P_swap, 0.005);
    }
    // With the table's prior the likelihood may dip, the objective not;
    // the end is no worse than the truth's but for the prior's pull.
    double truthLogLikelihood = logLikelihoodOfPairs(truth, pairs, false);
    EXPECT_GE(result.endLogLikelihood, truthLogLikelihood - 50.0);
    EXPECT_GT(result.endLogLikelihood, result.startLogLikelihood);
    // Without insertions asked for, the inserted keys stay as given.
    settings.insertions = false;
    settings.maxIterations = 2;
    InsertedKeys kept = fitParameters(start, pairs, settings).typist.insert;
    EXPECT_EQ(0, std::memcmp(&start.insert, &kept, sizeof kept));
  }
}

}  // namespace

}  // namespace typosim
