// The input of a subcommand read as cat reads it: the named files one after
// another as one stream of bytes ("-" and no name at all being standard
// input). A file that cannot be opened or read is reported on standard error
// ("typolab: NAME: <system error>") and skipped, and so, as cat does, is the
// regular file of standard output while it has bytes left to read (typolab
// ... FILE >> FILE would read back its own output for ever): "typolab: NAME:
// input file is output file". The run then ends with status 1.
#ifndef TYPOSIM_TYPOLAB_INPUT_FILES_H_
#define TYPOSIM_TYPOLAB_INPUT_FILES_H_

#include <cstddef>
#include <string>
#include <vector>

namespace typosim {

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

// The first of the inputs `names` (as startInput takes them) that is the
// regular file at `path` (same device and inode: a link or another name
// counts), "standard input" for standard input; "" when none is, or when
// `path` is no regular file. An input that cannot be found is no match: its
// own reading reports it.
std::string inputAtPath(const std::vector<std::string>& names, const std::string& path);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_INPUT_FILES_H_
