// The pieces of a subcommand's command line that every subcommand shares:
// options with a value, numbers, and usage errors.
#ifndef TYPOSIM_TYPOLAB_COMMAND_LINE_H_
#define TYPOSIM_TYPOLAB_COMMAND_LINE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace typosim {

// Prints "typolab: MESSAGE" (escaped as printMessage does) and "Try
// 'HELP_COMMAND --help'." on standard error, waiting on a full one.
void printUsageError(const std::string& message, const std::string& helpCommand);

// Prints "typolab: MESSAGE" (escaped as printMessage does) and "Try
// 'typolab COMMAND --help'." on standard error and returns kStatusUsage.
int reportUsageError(const std::string& command, const std::string& message);

// Walks the arguments argv[1] to argv[argc - 1] of a subcommand. Options may
// come before, between and after the operands; "--" ends the options, and
// every argument after it is an operand. "-" and every argument not
// starting with "-" is an operand; "-x" is an option (an unknown one).
struct ArgumentCursor {
  int argc;
  char** argv;
  int index;  // the next argument to look at
};

// Starts a cursor after the subcommand's name argv[0].
ArgumentCursor startArguments(int argc, char** argv);

// Whether the next argument is an option ("--name", "--name=value", "-x").
bool atOption(const ArgumentCursor& cursor);

// Whether the next argument is the option `name` ("--seed") without a value;
// consumes it when it is.
bool takeFlag(ArgumentCursor& cursor, const char* name);

// Whether the next argument is the option `name` with a value, given as
// "--seed=N" or as "--seed N"; consumes both and sets *value when it is.
// Sets *missing (and consumes the option) when the value is absent.
bool takeOptionValue(ArgumentCursor& cursor, const char* name, std::string* value, bool* missing);

// The decimal number `text` (digits only, no sign or blanks; leading zeros
// as many as it likes) as an unsigned 64-bit value from `low` to `high`;
// false when it is anything else.
bool parseUnsigned(const std::string& text, std::uint64_t low, std::uint64_t high,
                   std::uint64_t* value);

// Whether the next argument is the option `name` with a value (as
// takeOptionValue); consumes it and sets *value when it is. Sets *fault to
// "option 'ARGUMENT' needs a value" when the value is absent or empty.
bool takeTextOption(ArgumentCursor& cursor, const char* name, std::string* value,
                    std::string* fault);

// As takeTextOption for a whole number from `low` to `high` (parseUnsigned);
// sets *fault to "invalid value 'TEXT' for NAME: expected a whole number from
// LOW to HIGH" when the value is not one.
bool takeNumberOption(ArgumentCursor& cursor, const char* name, std::uint64_t low,
                      std::uint64_t high, std::uint64_t* number, std::string* fault);

// "invalid value 'VALUE' for NAME: expected a whole number from LOW to HIGH".
std::string wholeNumberFault(const std::string& value, const char* name, std::uint64_t low,
                             std::uint64_t high);

// Takes the subcommand's own option at the cursor: returns whether it knew
// the option (consuming it), with *fault set when its value is wrong.
using OptionTaker = std::function<bool(ArgumentCursor& cursor, std::string* fault)>;

// Reads a subcommand's arguments in order, as GNU tools do: each option
// ("--help", which sets *help and ends the reading, or one that `takeOption`
// knows) wherever it stands, each operand into *operands, and after "--"
// operands alone. Returns an empty string, or what is wrong: an unknown
// option or the fault `takeOption` found.
std::string readCommandLine(int argc, char** argv, const OptionTaker& takeOption, bool* help,
                            std::vector<std::string>* operands);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_COMMAND_LINE_H_
