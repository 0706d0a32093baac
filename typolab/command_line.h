// The pieces of a subcommand's command line that every subcommand shares:
// options with a value, numbers, and usage errors.
#ifndef TYPOSIM_TYPOLAB_COMMAND_LINE_H_
#define TYPOSIM_TYPOLAB_COMMAND_LINE_H_

#include <cstdint>
#include <string>

// The program's name, the prefix of every message on standard error.
extern const char* const programName;

// The statuses every subcommand ends with: success, an input or output that
// failed, a command line or parameters file that is wrong.
constexpr int kStatusSuccess = 0;
constexpr int kStatusFailure = 1;
constexpr int kStatusUsage = 2;

// Prints "typolab: MESSAGE" and "Try 'typolab COMMAND --help'." on standard
// error and returns kStatusUsage.
int reportUsageError(const std::string& command, const std::string& message);

// Walks the arguments argv[1] to argv[argc - 1] of a subcommand, options
// first. "--" ends the options; "-" and every argument not starting with
// "--" is an operand.
struct ArgumentCursor {
  int argc;
  char** argv;
  int index;  // the next argument to look at
};

// Starts a cursor after the subcommand's name argv[0].
ArgumentCursor startArguments(int argc, char** argv);

// Whether the next argument is an option ("--name" or "--name=value").
bool atOption(const ArgumentCursor& cursor);

// Whether the next argument is the option `name` ("--seed") without a value;
// consumes it when it is.
bool takeFlag(ArgumentCursor& cursor, const char* name);

// Whether the next argument is the option `name` with a value, given as
// "--seed=N" or as "--seed N"; consumes both and sets *value when it is.
// Sets *missing (and consumes the option) when the value is absent.
bool takeOptionValue(ArgumentCursor& cursor, const char* name, std::string* value, bool* missing);

// The decimal number `text` (digits only, no sign or blanks) as an unsigned
// 64-bit value from `low` to `high`; false when it is anything else.
bool parseUnsigned(const std::string& text, std::uint64_t low, std::uint64_t high,
                   std::uint64_t* value);

#endif  // TYPOSIM_TYPOLAB_COMMAND_LINE_H_
