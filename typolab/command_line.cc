// The pieces of a subcommand's command line that every subcommand shares.
#include "typolab/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "console/descriptor_io.h"
#include "models/message_text.h"
#include "typolab/exit_status.h"
#include "typolab/output.h"

namespace typosim {

// Reads a subcommand's arguments through a cursor over argv that moves only when a take function
// recognizes the argument there. readCommandLine drives the walk and lets the subcommand's own
// callback try its options. Faults travel back as text, empty when there is none, and the usage
// error functions print them with a pointer to the help.
void printUsageError(const std::string& message, const std::string& helpCommand) {
  std::string text = std::string(programName) + ": " + escapedForMessage(message) + "\nTry '" +
                     helpCommand + " --help'.\n";
  writeWaiting(STDERR_FILENO, text.data(), text.size());
}

int reportUsageError(const std::string& command, const std::string& message) {
  printUsageError(message, std::string(programName) + " " + command);
  return kStatusUsage;
}

ArgumentCursor startArguments(int argc, char** argv) { return ArgumentCursor{argc, argv, 1}; }

bool atOption(const ArgumentCursor& cursor) {
  if (cursor.index >= cursor.argc) return false;
  const char* argument = cursor.argv[cursor.index];
  // A lone "-" counts as an operand, not an option.
  return argument[0] == '-' && argument[1] != '\0';
}

bool takeFlag(ArgumentCursor& cursor, const char* name) {
  if (!atOption(cursor) || std::strcmp(cursor.argv[cursor.index], name) != 0) return false;
  ++cursor.index;
  return true;
}

// Accepts both "--seed=5" and "--seed 5". True means the option was recognized, even when its
// value is missing, so callers must look at *missing too.
bool takeOptionValue(ArgumentCursor& cursor, const char* name, std::string* value, bool* missing) {
  if (!atOption(cursor)) return false;
  const char* argument = cursor.argv[cursor.index];
  size_t length = std::strlen(name);
  if (std::strncmp(argument, name, length) != 0) return false;
  *missing = false;
  if (argument[length] == '=') {
    *value = argument + length + 1;
    ++cursor.index;
    return true;
  }
  // Only a prefix matched: "--seeds" is not "--seed", and the cursor stays put for another option
  // to try.
  if (argument[length] != '\0') return false;
  ++cursor.index;
  if (cursor.index >= cursor.argc) {
    *missing = true;
    return true;
  }
  *value = cursor.argv[cursor.index++];
  return true;
}

bool parseUnsigned(const std::string& text, std::uint64_t low, std::uint64_t high,
                   std::uint64_t* value) {
  if (text.empty()) return false;
  // Leading zeros do not count towards the length limit; for "000" the search finds nothing and
  // the minimum keeps the last zero.
  std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
  if (text.size() - first > 20) return false;  // past 2^64 whatever the digits
  std::uint64_t result = 0;
  for (char c : text.substr(first)) {
    if (c < '0' || c > '9') return false;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so result never wraps: after 1844674407370955161 a digit 5 still
    // fits, while a 6 lowers the limit to 1844674407370955160 and is refused.
    if (result > (UINT64_MAX - digit) / 10) return false;
    result = result * 10 + digit;
  }
  if (result < low || result > high) return false;
  *value = result;
  return true;
}

bool takeTextOption(ArgumentCursor& cursor, const char* name, std::string* value,
                    std::string* fault) {
  // Kept before the cursor moves, so the message quotes the argument as it was typed.
  const char* option = cursor.argv[cursor.index];
  bool missing = false;
  if (!takeOptionValue(cursor, name, value, &missing)) return false;
  if (missing || value->empty()) *fault = std::string("option '") + option + "' needs a value";
  return true;
}

bool takeNumberOption(ArgumentCursor& cursor, const char* name, std::uint64_t low,
                      std::uint64_t high, std::uint64_t* number, std::string* fault) {
  const char* option = cursor.argv[cursor.index];
  std::string value;
  bool missing = false;
  if (!takeOptionValue(cursor, name, &value, &missing)) return false;
  if (missing) {
    *fault = std::string("option '") + option + "' needs a value";
  } else if (!parseUnsigned(value, low, high, number)) {
    *fault = wholeNumberFault(value, name, low, high);
  }
  // True even with a fault set: the option was known, so readCommandLine reports the fault and not
  // an unknown option.
  return true;
}

std::string wholeNumberFault(const std::string& value, const char* name, std::uint64_t low,
                             std::uint64_t high) {
  return "invalid value '" + value + "' for " + name + ": expected a whole number from " +
         std::to_string(low) + " to " + std::to_string(high);
}

std::string readCommandLine(int argc, char** argv, const OptionTaker& takeOption, bool* help,
                            std::vector<std::string>* operands) {
  ArgumentCursor cursor = startArguments(argc, argv);
  while (cursor.index < argc) {
    if (!atOption(cursor)) {
      operands->push_back(argv[cursor.index++]);
      continue;
    }
    // The "--" itself is dropped, and the loop at the end takes whatever follows as operands,
    // dashes or not.
    if (takeFlag(cursor, "--")) break;
    const char* option = cursor.argv[cursor.index];
    if (takeFlag(cursor, "--help")) {
      *help = true;
      // Arguments after --help are not looked at, but a fault before it has already ended the
      // walk.
      return "";
    }
    std::string fault;
    if (!takeOption(cursor, &fault)) return std::string("unknown option '") + option + "'";
    if (!fault.empty()) return fault;
  }
  for (; cursor.index < argc; ++cursor.index) operands->push_back(argv[cursor.index]);
  return "";
}

}  // namespace typosim
