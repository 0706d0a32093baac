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

// The one record, read by every model at the moment it computes a table.
// Starts at the defaults; only the reset dialogs change it.
extern ModelParameters modelParameters;

// Whether the current parameters differ, bit for bit, from `seen`, which
// then takes them: the tables kept for `seen` no longer hold. Used by every
// model that keeps tables from one call to the next.
inline bool parametersChangedSince(ModelParameters& seen) {
  if (std::memcmp(&seen, &modelParameters, sizeof seen) == 0) return false;
  seen = modelParameters;
  return true;
}

#endif  // TYPOSIM_MODELS_PARAMETERS_H_
