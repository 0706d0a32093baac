// The input of a subcommand read as cat reads it: the named files one after
// another as one stream of bytes ("-" and no name at all being standard
// input). A file that cannot be opened or read is reported on standard error
// ("typolab: NAME: <system error>") and skipped, and the run ends with
// status 1.
#ifndef TYPOSIM_TYPOLAB_INPUT_FILES_H_
#define TYPOSIM_TYPOLAB_INPUT_FILES_H_

#include <cstddef>
#include <string>
#include <vector>

struct InputFiles {
  std::vector<std::string> names;  // "-" for standard input
  std::size_t next = 0;            // the next name to open
  int fd = -1;                     // the file being read, -1 between files
  std::string current;             // its name
  bool failed = false;             // a file could not be opened or read
};

// Starts reading `names`, or standard input when there are none.
void startInput(InputFiles& input, const std::vector<std::string>& names);

// Reads up to `capacity` bytes (at least 1) into `buffer`: what one read of
// the current file gives, opening the next file when one ends. Returns 0 only
// at the end of the last file.
std::size_t readInput(InputFiles& input, char* buffer, std::size_t capacity);

// Closes the file being read, if any (standard input stays open).
void stopInput(InputFiles& input);

// The input taken a line at a time, for subcommands that read records.
struct InputLines {
  InputFiles files;
  std::string pending;    // bytes read and not yet handed out
  std::size_t start = 0;  // where the next line begins in `pending`
  bool ended = false;     // the last file has ended
};

// Starts reading `names` (standard input when there are none) by lines.
void startInputLines(InputLines& input, const std::vector<std::string>& names);

// The next line into *line, without its newline; a last line without one
// counts. Returns false at the end of the input. Lines run across files as
// cat joins them.
bool readInputLine(InputLines& input, std::string* line);

#endif  // TYPOSIM_TYPOLAB_INPUT_FILES_H_
