// typolab score: how likely the model finds each typing of a word.
#ifndef TYPOSIM_TYPOLAB_SCORE_COMMAND_H_
#define TYPOSIM_TYPOLAB_SCORE_COMMAND_H_

// Runs `typolab score` with its arguments argv[1] to argv[argc - 1] (argv[0]
// is "score"). Returns the program's exit status.
int runScoreCommand(int argc, char* argv[]);

#endif  // TYPOSIM_TYPOLAB_SCORE_COMMAND_H_
