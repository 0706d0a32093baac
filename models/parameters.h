// The six parameters of the two models: the record every model reads.
#ifndef TYPOSIM_MODELS_PARAMETERS_H_
#define TYPOSIM_MODELS_PARAMETERS_H_

#include <cstring>

// The spelling model's parameters come first, then the keyboard model's.
struct ModelParameters {
  double P_repeat;  // staying in the current cognitive state
  double P_moveOn;  // moving on to a later state
  double deg_sp;    // power coefficient of skipping ahead
  double P_hit;     // hitting the wanted key
  double P_miss;    // hitting another key
  double deg_kb;    // power coefficient of the distance decay
};

// The values every run starts from.
constexpr ModelParameters defaultModelParameters = {0.2, 0.8, 2.0, 0.6, 0.4, 2.0};

// Whether two records hold the very same values, bit for bit: a table
// built under one of them holds for the other.
inline bool sameParameters(const ModelParameters& a, const ModelParameters& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The one record, read by every model at the moment it computes a table.
// Starts at the defaults; only the reset dialogs change it.
extern ModelParameters modelParameters;

#endif  // TYPOSIM_MODELS_PARAMETERS_H_
