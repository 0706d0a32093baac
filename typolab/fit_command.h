// typolab fit: the parameters that best explain pairs of words and typings.
#ifndef TYPOSIM_TYPOLAB_FIT_COMMAND_H_
#define TYPOSIM_TYPOLAB_FIT_COMMAND_H_

// Runs `typolab fit` with its arguments argv[1] to argv[argc - 1] (argv[0]
// is "fit"). Returns the program's exit status.
int runFitCommand(int argc, char* argv[]);

#endif  // TYPOSIM_TYPOLAB_FIT_COMMAND_H_
