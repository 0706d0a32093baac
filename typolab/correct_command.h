// typolab correct: the lexicon words a typist most likely meant.
#ifndef TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
#define TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_

// Runs `typolab correct` with its arguments argv[1] to argv[argc - 1]
// (argv[0] is "correct"). Returns the program's exit status.
int runCorrectCommand(int argc, char* argv[]);

#endif  // TYPOSIM_TYPOLAB_CORRECT_COMMAND_H_
