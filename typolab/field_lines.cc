// Field files read a line at a time.
#include "typolab/field_lines.h"

#include <cerrno>
#include <cstring>

#include "models/alphabet.h"
#include "models/keyboard_model.h"

namespace typosim {

// Reads small text files line by line within fixed bounds and splits each line into fields. open
// must succeed before readLine, which is then repeated until it returns false; fields splits the
// line last read, which line_ holds until the next call. Faults of reading or content set error_
// through failLine or failFile and return false, so an empty error_ is what tells the end of the
// file from a failure.
int letterOfField(const std::string& field) {
  if (field.size() != 1) return -1;
  return letterKey(lowerCaseLetter(field[0]));
}

std::string letterName(int p) { return std::string("'") + static_cast<char>('a' + p) + "'"; }

FieldFile::~FieldFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool FieldFile::open(const std::string& path) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    error_ = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool FieldFile::readLine() {
  line_.clear();
  int c = std::getc(file_);
  if (c == EOF) {
    if (std::ferror(file_)) return failFile(std::string("cannot read: ") + std::strerror(errno));
    return false;
  }
  if (++lineNumber_ > fieldFileLineLimit) {
    return failLine("more than " + std::to_string(fieldFileLineLimit) + " lines");
  }
  for (; c != EOF && c != '\n'; c = std::getc(file_)) {
    // Checked before appending, so 1000 bytes fit and the next one fails; a '\r' before the '\n'
    // counts too.
    if (static_cast<int>(line_.size()) == fieldFileLineLengthLimit) {
      return failLine("line longer than " + std::to_string(fieldFileLineLengthLimit) + " bytes");
    }
    line_ += static_cast<char>(c);
  }
  if (c == EOF && std::ferror(file_)) {
    return failLine(std::string("cannot read: ") + std::strerror(errno));
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  if (lineNumber_ == 1 && line_.compare(0, 3, "\xef\xbb\xbf") == 0) line_.erase(0, 3);
  return true;
}

std::vector<std::string> FieldFile::fields() const {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line_) {
    if (c == '#') break;
    if (c == ' ' || c == '\t') {
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  return fields;
}

bool FieldFile::checkEveryLetter(const int lineOf[26], const std::string& kind) {
  std::string missing;
  int count = 0;
  for (int p = 0; p < 26; ++p) {
    // Line numbers start at 1, so 0 can mark a letter without a line.
    if (lineOf[p] != 0) continue;
    missing += (count++ == 0 ? "" : ", ") + letterName(p);
  }
  if (count == 0) return true;
  return failFile("no " + kind + (count == 1 ? " for the letter " : " for the letters ") + missing);
}

bool FieldFile::failLine(const std::string& what) {
  error_ = path_ + ":" + std::to_string(lineNumber_) + ": " + what;
  return false;
}

bool FieldFile::failFile(const std::string& what) {
  error_ = path_ + ": " + what;
  return false;
}

}  // namespace typosim
