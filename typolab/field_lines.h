// Small text files read a line at a time for their blank-separated fields
// (keyboard layouts, learned keys), with bounds so that an endless device
// ends in an error.
#ifndef TYPOSIM_TYPOLAB_FIELD_LINES_H_
#define TYPOSIM_TYPOLAB_FIELD_LINES_H_

#include <cstdio>
#include <string>
#include <vector>

namespace typosim {

// The bounds of a field file: lines, and bytes in a line.
constexpr int fieldFileLineLimit = 10000;
constexpr int fieldFileLineLengthLimit = 1000;

// The alphabet index of a one-letter field, capitals folded, or -1.
int letterOfField(const std::string& field);

// 'x' for the letter 'a' + p, quoted for a message.
std::string letterName(int p);

// One field file being read: its name for messages, its stream, the line
// being read and, after a failure, what is wrong.
class FieldFile {
 public:
  FieldFile() = default;
  FieldFile(const FieldFile&) = delete;
  FieldFile& operator=(const FieldFile&) = delete;
  ~FieldFile();

  // Opens `path`; false with error() "FILE: cannot open: <reason>".
  bool open(const std::string& path);

  // Reads the next line into line(), without its '\n' or a '\r' before it,
  // nor a UTF-8 byte order mark at the start of the file. False at the end
  // of the file, or with error() set when the read failed, the line is over
  // fieldFileLineLengthLimit bytes or the file over fieldFileLineLimit lines.
  bool readLine();

  // The blank-separated fields of line(), up to a '#'.
  std::vector<std::string> fields() const;

  // Sets error() to "FILE:LINE: what" (failLine) or "FILE: what" (failFile)
  // and returns false.
  bool failLine(const std::string& what);
  bool failFile(const std::string& what);

  // Checks that every letter a-z has a line (lineOf[p] != 0); otherwise
  // failFile("no KIND for the letter(s) 'x', 'y'") naming each without one.
  bool checkEveryLetter(const int lineOf[26], const std::string& kind);

  int lineNumber() const { return lineNumber_; }
  const std::string& line() const { return line_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  int lineNumber_ = 0;
  std::string line_;
  std::string error_;
};

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_FIELD_LINES_H_
