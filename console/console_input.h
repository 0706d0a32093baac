// The console's input: one buffer of standard input behind both channels,
// replies (std::cin) and single keys, which take its bytes in arrival order.
#ifndef TYPOSIM_CONSOLE_CONSOLE_INPUT_H_
#define TYPOSIM_CONSOLE_CONSOLE_INPUT_H_

// Puts the input buffer behind std::cin.
void installConsoleInput();

// Whether input comes from a script (useScriptedInput) instead of standard
// input.
bool inputIsScripted();

// Sets aside what is left of the reply line that std::cin is reading, its
// newline included, for the next reply: the next byte taken by
// takeInputByte is then the one after that line. Of a rest longer than
// 1 MiB, only the first 1 MiB is kept, and the newline.
void setAsideReplyLine();

// Whether takeInputByte can return without reading: a byte is buffered, or
// the input has ended.
bool inputByteReady();

// Sets aside the current reply line, then returns the next byte of input
// (0-255), reading a block when none is buffered; -1 at the end of input,
// and on every call after that. A read that would block waits for input; a
// read that fails ends the run with the system's reason
// (endRunOnConsoleFailure).
int takeInputByte();

#endif  // TYPOSIM_CONSOLE_CONSOLE_INPUT_H_
