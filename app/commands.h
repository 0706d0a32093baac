// The console front end: the menu loop, and the bodies of the commands it
// runs (the model demonstrations and the typing commands); the menu prints
// each command's parameters and closing banner around its body.
#ifndef TYPOSIM_APP_COMMANDS_H_
#define TYPOSIM_APP_COMMANDS_H_

namespace typosim {

// Shows the menu, reads one key, echoes it and runs its command, until Q.
void runMenuLoop();

// K: the keyboard table of every letter, with its sum.
void keyboardModelDemo();
// S, first part: the transition tables of "his" and "right".
void transitionDemo();
// S, second part: the initial table of "his".
void initialStateDemo();

// A: prints both parameter sets, asks for a character and types it ten
// times, then a word ten times.
void simulateCharAndWordTyping();
// B: prints both parameter sets, announces the article, waits for a key, and
// types it twice, into two corrupted message files.
void simulateArticleTyping();

}  // namespace typosim

#endif  // TYPOSIM_APP_COMMANDS_H_
