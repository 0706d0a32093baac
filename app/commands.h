// The console front end: the menu loop, its closing banner, the model
// demonstrations and the typing commands.
#ifndef TYPOSIM_APP_COMMANDS_H_
#define TYPOSIM_APP_COMMANDS_H_

#include <string>

// Shows the menu, reads one key, echoes it and runs its command, until Q.
void runMenuLoop();

// Prints "<message> done.", waits for one key and closes with a line of
// asterisks.
void commandDoneBanner(std::string message);

// K: the keyboard table of every letter, with its sum.
void keyboardModelDemo();
// S, first part: the transition tables of "his" and "right".
void transitionDemo();
// S, second part: the initial table of "his".
void initialStateDemo();

// A: types a character ten times, then a word ten times.
void simulateCharAndWordTyping();
// B: types the article twice, into two corrupted message files.
void simulateArticleTyping();

#endif  // TYPOSIM_APP_COMMANDS_H_
