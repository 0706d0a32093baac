// The console's output: every byte written to std::cout reaches standard
// output through one buffer, and a write that fails ends the run.
#ifndef TYPOSIM_CONSOLE_CONSOLE_OUTPUT_H_
#define TYPOSIM_CONSOLE_CONSOLE_OUTPUT_H_

namespace typosim {

// Puts the console's output buffer behind std::cout. It hands what it holds
// to the system in one write per flush (or when it is full). When a write
// fails, it calls `restoreConsole` (if not null), prints one line naming the
// cause on standard error and ends the program with status 1. A broken pipe
// ends it through SIGPIPE when that signal has its default action.
void installConsoleOutput(void (*restoreConsole)());

// Ends the run after a console stream has failed: the console put back (the
// function given to installConsoleOutput), one line on standard error,
// "typosim: <what>: <the system's text for error>", and status 1. Nothing
// buffered is written.
[[noreturn]] void endRunOnConsoleFailure(const char* what, int error);

}  // namespace typosim

#endif  // TYPOSIM_CONSOLE_CONSOLE_OUTPUT_H_
