// The menu loop: one key selects one command. Each command's function here
// prints the parameters it shows, runs the command and closes it with the
// banner; every command but Q and an unknown key has one.
#include <iostream>

#include "app/commands.h"
#include "app/parameter_dialogs.h"
#include "console/channels.h"

namespace typosim {

namespace {

const char* const asterisks = "****************************************************";

// False once Q has been chosen.
bool running = true;

// The text is written in one go, and the last line stays open, so the key that runMenuLoop echoes
// lands right after the prompt. Nothing here flushes that open line; readKey flushes standard
// output before it waits.
void printMenu() {
  std::cout << std::endl << std::endl << std::endl;
  std::cout << asterisks << std::endl;
  std::cout << "**  MENU:(press a character to select an option)  **" << std::endl;
  std::cout << asterisks << std::endl;
  std::cout << "Q. [QUIT]     Quit." << std::endl << std::endl;
  std::cout << "*************\tDemos of the Models\t*********" << std::endl;
  std::cout << "K. Keyboard model demo" << std::endl;
  std::cout << "S. Spelling model demo" << std::endl;
  std::cout << "A. Simulate typing of a character and a word" << std::endl;
  std::cout << "B. Simulate typing of Talvo vision statements" << std::endl << std::endl;
  std::cout << "*************\tSetting Parameters\t*********" << std::endl;
  std::cout << "X. Reset the parameters of the spelling model" << std::endl;
  std::cout << "Y. Reset the parameters of the keyboard model" << std::endl;
  std::cout << "Z. Display the current parameter values" << std::endl;
  std::cout << asterisks << std::endl << std::endl;
  std::cout << "Your choice is: ";
}

// "<message> done.", a key, and a line of asterisks.
void commandDoneBanner(const char* message) {
  std::cout << std::endl << message << " done." << std::endl;
  std::cout << "Press any key to continue.";
  // The key's value is dropped, since this wait only gives time to read the results before the
  // next menu scrolls them up.
  readKey();
  std::cout << std::endl << asterisks << std::endl << std::endl;
}

void quitCommand() {
  std::cout << "[QUIT]:" << std::endl;
  // This only clears the flag: the loop ends at its next test, once runCommand has returned. With
  // no closing banner, quitting asks for no further key.
  running = false;
}

void keyboardDemoCommand() {
  displayKeyboardParameters();
  std::cout << "[Keyboard model demo]:" << std::endl;
  keyboardModelDemo();
  commandDoneBanner("[Keyboard model demo]");
}

// The two parts have a banner each, so a key press separates the transition tables from the
// initial table. The parameters are shown once, as both parts use the same record.
void spellingDemoCommand() {
  displaySpellingParameters();
  std::cout << "[Spelling model demo, PART I]:" << std::endl;
  transitionDemo();
  commandDoneBanner("[Spelling model demo: state-transition probabilities]");
  std::cout << "[Spelling model demo, PART II]:" << std::endl;
  initialStateDemo();
  commandDoneBanner("[Spelling model demo: initial-state probabilities]");
}

// No parameters are displayed here because simulateCharAndWordTyping prints both sets itself; a
// call here would show them twice. The same holds for articleTypingCommand.
void charAndWordTypingCommand() {
  simulateCharAndWordTyping();
  commandDoneBanner("[Simulation of typing behavior.]");
}

void articleTypingCommand() {
  simulateArticleTyping();
  commandDoneBanner("[Simulation of typing the Talvo vision statements.]");
}

// The new values go into the record that programDraws() holds, so they stay in force for later
// commands until another reset.
void spellingResetCommand() {
  resetSpellingParameters();
  commandDoneBanner("Reset parameters of the spelling model");
}

void keyboardResetCommand() {
  resetKeyboardParameters();
  commandDoneBanner("Reset parameters of the keyboard model");
}

void displayParametersCommand() {
  displayKeyboardParameters();
  displaySpellingParameters();
  commandDoneBanner("Display of parameter values");
}

// Runs the command that `choice` selects, in either case.
void runCommand(char choice) {
  // clang-format off
  switch (choice) {
    case 'Q': case 'q': quitCommand(); break;
    case 'K': case 'k': keyboardDemoCommand(); break;
    case 'S': case 's': spellingDemoCommand(); break;
    case 'A': case 'a': charAndWordTypingCommand(); break;
    case 'B': case 'b': articleTypingCommand(); break;
    case 'X': case 'x': spellingResetCommand(); break;
    case 'Y': case 'y': keyboardResetCommand(); break;
    case 'Z': case 'z': displayParametersCommand(); break;
    // An unknown key gets no banner and waits for nothing: the menu is printed again at once.
    default: std::cout << "[?? UNKNOWN COMMAND]:" << std::endl; break;
  }
  // clang-format on
}

}  // namespace

void runMenuLoop() {
  // The flag outlives a call, so without this line a second call after Q would return without
  // showing the menu.
  running = true;
  while (running) {
    printMenu();
    // End of input needs no test here: readKey hands a negative code to the end-of-input handler,
    // which by default exits the program with status 0.
    char choice = static_cast<char>(readKey());
    std::cout << choice << std::endl;
    runCommand(choice);
  }
}

}  // namespace typosim
