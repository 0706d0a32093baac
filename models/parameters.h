// The six parameters of the two models: the record every model reads.
#ifndef TYPOSIM_MODELS_PARAMETERS_H_
#define TYPOSIM_MODELS_PARAMETERS_H_

namespace typosim {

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

// The setters that keep each model's invariant: P_repeat = 1 - P_moveOn and
// P_miss = 1 - P_hit, the complement being the double result of 1 minus the
// value set. Any value is taken, also 0, negative ones and ones above 1.
void setMoveOn(ModelParameters& parameters, double P_moveOn);
void setHit(ModelParameters& parameters, double P_hit);

}  // namespace typosim

#endif  // TYPOSIM_MODELS_PARAMETERS_H_
