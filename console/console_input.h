// The console's input: one buffer of standard input (or a script), from
// which replies and single keys take their bytes in the order they arrived.
#ifndef TYPOSIM_CONSOLE_CONSOLE_INPUT_H_
#define TYPOSIM_CONSOLE_CONSOLE_INPUT_H_

#include <cstddef>
#include <string>

namespace typosim {

// Replaces standard input, for both keys and replies, with `script`, read as
// a pipe would deliver it. Used by tests and fuzzers.
void useScriptedInput(const std::string& script);

// Whether input comes from a script (useScriptedInput) instead of standard
// input.
bool inputIsScripted();

// Replies. The byte `offset` places past the reply's read position (offset
// at most 2), without taking it: first the rest of a line set aside for
// replies, then the input. -1 when the input ends before it. Reads a block
// when the bytes buffered do not reach that far.
int peekReplyByte(size_t offset = 0);

// Takes the byte at the reply's read position; peekReplyByte must have
// shown one there.
void takeReplyByte();

// The bytes ready at the reply's read position, for a reader that goes
// through a run of them: points `bytes` at them and returns how many, at
// least one, reading a block when none is buffered; 0 when the input has
// ended.
size_t peekReplyBytes(const char** bytes);

// Takes the first `count` bytes that peekReplyBytes showed.
void takeReplyBytes(size_t count);

// Keys. Sets aside what is left of the line that replies have been taking
// from the input, its newline included, for the next replies: the next
// byte taken by takeInputByte is then the one after that line. Of a rest
// longer than 1 MiB, only the first 1 MiB is kept, and the newline. Nothing
// is set aside when the replies took the line's newline, or took nothing
// since the last key.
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

}  // namespace typosim

#endif  // TYPOSIM_CONSOLE_CONSOLE_INPUT_H_
