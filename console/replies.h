// Replies typed at a prompt: a number, a character or a word, taken from
// the console's input (console_input.h), where a key takes the rest of
// their line away from them.
#ifndef TYPOSIM_CONSOLE_REPLIES_H_
#define TYPOSIM_CONSOLE_REPLIES_H_

namespace typosim {

// Skips white space (empty lines included) and converts the longest prefix
// that forms a decimal number into `value`; the rest of the line stays for the
// next read. A reply that is not a number, or lies beyond the range of a
// double, leaves `value` as it was, prints a notice and drops the rest of its
// line. Any length of digits is read in bounded memory and gives the double
// of the whole text. At the end of input it returns at once and changes
// nothing; once the input has ended, every reply finds it ended.
void readNumberReply(double& value);

// Skips white space and takes the next character into `value`. At the end of
// input `value` stays as it was.
void readCharReply(char& value);

// Skips white space and takes the characters up to the next white space into
// `word`, at most `capacity` - 1 of them and a terminating NUL; the rest of a
// longer word is dropped. At the end of input `word` becomes empty.
void readWordReply(char* word, int capacity);

}  // namespace typosim

#endif  // TYPOSIM_CONSOLE_REPLIES_H_
