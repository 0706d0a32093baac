// typolab type: any text with every word typed by the model.
#ifndef TYPOSIM_TYPOLAB_TYPE_COMMAND_H_
#define TYPOSIM_TYPOLAB_TYPE_COMMAND_H_

// Runs `typolab type` with its arguments argv[1] to argv[argc - 1] (argv[0]
// is "type"). Returns the program's exit status.
int runTypeCommand(int argc, char* argv[]);

#endif  // TYPOSIM_TYPOLAB_TYPE_COMMAND_H_
