// The six parameters of the two models, their display and their reset
// dialogs.
#ifndef TYPOSIM_MODELS_PARAMETERS_H_
#define TYPOSIM_MODELS_PARAMETERS_H_

// The spelling model's parameters come first, then the keyboard model's.
struct ModelParameters {
  double P_repeat;  // staying in the current cognitive state
  double P_moveOn;  // moving on to a later state
  double deg_sp;    // power coefficient of skipping ahead
  double P_hit;     // hitting the wanted key
  double P_miss;    // hitting another key
  double deg_kb;    // power coefficient of the distance decay
};

// The one record, read by every model at the moment it computes a table.
// Starts at 0.2, 0.8, 2, 0.6, 0.4, 2; only the reset dialogs change it.
extern ModelParameters modelParameters;

// Each prints its model's three values between two empty lines.
void displaySpellingParameters();
void displayKeyboardParameters();

// Dialogs: read P_moveOn (P_hit), store its complement in P_repeat (P_miss),
// and on the key "y" read deg_sp (deg_kb).
void resetSpellingParameters();
void resetKeyboardParameters();

#endif  // TYPOSIM_MODELS_PARAMETERS_H_
