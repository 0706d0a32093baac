// The display of the six model parameters and the two dialogs that reset
// them (menu keys Z, X and Y).
#ifndef TYPOSIM_APP_PARAMETER_DIALOGS_H_
#define TYPOSIM_APP_PARAMETER_DIALOGS_H_

namespace typosim {

// Each prints its model's three values between two empty lines.
void displaySpellingParameters();
void displayKeyboardParameters();

// Dialogs: read P_moveOn (P_hit), store its complement in P_repeat (P_miss),
// and on the key "y" read deg_sp (deg_kb).
void resetSpellingParameters();
void resetKeyboardParameters();

}  // namespace typosim

#endif  // TYPOSIM_APP_PARAMETER_DIALOGS_H_
