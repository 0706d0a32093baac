// The key and line channels: single keys without Enter, replies a line at
// a time, and the same behaviour on a terminal, a pipe or a file.
#ifndef TYPOSIM_CONSOLE_CHANNELS_H_
#define TYPOSIM_CONSOLE_CHANNELS_H_

namespace typosim {

// Installs the checked output buffer behind std::cout and, on a terminal,
// the signal handlers that put the terminal back as it was when the program
// dies of a signal sent to it (any whose default action ends a run, unless
// it was ignored at start; not those of a fault) or stops during a key
// wait, and back into key mode when it is resumed in the foreground. A
// closed descriptor 0, 1 or 2 is first given /dev/null for reading. Call
// once, first.
void initConsole();

// Flushes std::cout, then waits for one key and returns its code (0-255),
// unechoed and without waiting for Enter. On a terminal, a wait that begins
// in the background first waits, stopped, to be brought to the foreground.
// On a pipe or file it returns the next byte that no reply has taken. At the
// end of input it calls the end-of-input handler, which does not return; a
// read that fails ends the run with status 1.
int readKey();

// What readKey does at the end of input; the default ends the program with
// status 0 as Q does, printing nothing more; nullptr brings it back.
// `handler` must not return.
void setEndOfInputHandler(void (*handler)());

}  // namespace typosim

#endif  // TYPOSIM_CONSOLE_CHANNELS_H_
