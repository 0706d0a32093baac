// The setters that keep the complements of the model parameters.
#include "models/parameters.h"

namespace typosim {

void setMoveOn(ModelParameters& parameters, double P_moveOn) {
  parameters.P_moveOn = P_moveOn;
  parameters.P_repeat = 1 - P_moveOn;
}

void setHit(ModelParameters& parameters, double P_hit) {
  parameters.P_hit = P_hit;
  parameters.P_miss = 1 - P_hit;
}

}  // namespace typosim
