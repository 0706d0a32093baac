// The display of the model parameters and the two dialogs that reset them.
#include "app/parameter_dialogs.h"

#include <iostream>

#include "app/program_draws.h"
#include "console/channels.h"
#include "console/number_format.h"
#include "console/replies.h"
#include "models/parameters.h"

namespace typosim {

namespace {

// One reset dialog: its texts in the order they are printed, and the fields
// it reads and writes.
struct ResetDialog {
  const char* title;
  const char* explanation[2];
  const char* prompt;
  const char* note;
  const char* complementLabel;
  const char* question;
  const char* degreeExplanation[2];
  const char* degreePrompt;
  double ModelParameters::*probability;
  void (*setProbability)(ModelParameters&, double);  // and its complement
  double ModelParameters::*complement;
  double ModelParameters::*degree;
};

const ResetDialog spellingDialog = {
    "Reset the parameters of the spelling model:",
    {"Reset P_moveOn, the probability of moving on",
     "   from the current cognitive state to other states:"},
    "P_moveOn = ",
    "Automatically reset P_repeat to 1-P_moveOn",
    "P_repeat = ",
    "Do you want to change the deg_sp? (y or n)",
    {"Reset deg_sp, the power coefficient governing the probability of ",
     "   skipping from the current cognitive state to other states:"},
    "deg_sp = ",
    &ModelParameters::P_moveOn,
    setMoveOn,
    &ModelParameters::P_repeat,
    &ModelParameters::deg_sp};

const ResetDialog keyboardDialog = {
    "Reset the parameters of the keyboard model:",
    {"Reset P_hit, the probability of hitting", "   the right character wanted on the keyboard:"},
    "P_hit = ",
    "Automatically reset P_miss to 1-P_hit",
    "P_miss = ",
    "Do you want to change the deg_kb? (y or n)",
    {"Reset deg_kb, the power coefficient governing the probability of ",
     "   skipping from the current cognitive state to other states:"},
    "deg_kb = ",
    &ModelParameters::P_hit,
    setHit,
    &ModelParameters::P_miss,
    &ModelParameters::deg_kb};

// Reads the dialog's probability, sets it with its complement, and on "y"
// reads its degree. A reply that is not a number leaves the probability as it
// was, and its complement is set from that. Any key but a lower-case "y" ends
// the dialog silently.
void runResetDialog(const ResetDialog& dialog) {
  std::cout << std::endl << dialog.title << std::endl << std::endl;
  std::cout << dialog.explanation[0] << std::endl << dialog.explanation[1] << std::endl;
  std::cout << dialog.prompt;
  ModelParameters& parameters = programDraws().parameters;
  double probability = parameters.*dialog.probability;
  readNumberReply(probability);
  dialog.setProbability(parameters, probability);
  std::cout << std::endl << dialog.note << std::endl;
  std::cout << dialog.complementLabel << formatNumber(parameters.*dialog.complement) << std::endl;
  std::cout << std::endl << dialog.question << std::endl;
  if (readKey() != 'y') return;
  std::cout << dialog.degreeExplanation[0] << std::endl << dialog.degreeExplanation[1] << std::endl;
  std::cout << dialog.degreePrompt;
  readNumberReply(parameters.*dialog.degree);
}

// Prints a model's heading and three labelled values between empty lines.
void displayParameters(const char* heading, const char* const labels[3], const double values[3]) {
  std::cout << std::endl << heading << std::endl;
  for (int i = 0; i < 3; ++i) std::cout << labels[i] << formatNumber(values[i]) << std::endl;
  std::cout << std::endl;
}

}  // namespace

void displaySpellingParameters() {
  const ModelParameters& parameters = programDraws().parameters;
  const char* const labels[3] = {"   P_repeat  = ", "   P_moveOn  = ", "   deg_sp = "};
  const double values[3] = {parameters.P_repeat, parameters.P_moveOn, parameters.deg_sp};
  displayParameters("Parameter values of the spelling model:", labels, values);
}

void displayKeyboardParameters() {
  const ModelParameters& parameters = programDraws().parameters;
  const char* const labels[3] = {"   P_hit  = ", "   P_miss = ", "   deg_kb = "};
  const double values[3] = {parameters.P_hit, parameters.P_miss, parameters.deg_kb};
  displayParameters("Parameter values of the keyboard model:", labels, values);
}

void resetSpellingParameters() { runResetDialog(spellingDialog); }

void resetKeyboardParameters() { runResetDialog(keyboardDialog); }

}  // namespace typosim
