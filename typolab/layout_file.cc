// Keyboard layout files, and the keyboard a user names.
#include "typolab/layout_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "models/decimal_number.h"
#include "models/keyboard_model.h"
#include "models/message_text.h"

namespace typosim {

// ---------------------------------------------------------------------------
// Reading a layout file.

namespace {

// One layout file being read: its name for messages, its stream, the line
// being read, and the line on which each letter's key was given (0: none).
struct LayoutFile {
  std::string path;
  std::FILE* file = nullptr;
  int lineNumber = 0;
  std::string line;
  int keyLine[26] = {};
  KeyboardLayout layout = {};
  std::string error;
};

bool fail(LayoutFile& in, const std::string& what) {
  in.error = in.path + ":" + std::to_string(in.lineNumber) + ": " + what;
  return false;
}

bool failFile(LayoutFile& in, const std::string& what) {
  in.error = in.path + ": " + what;
  return false;
}

// Reads the next line into in.line, without its '\n' or a '\r' before it,
// nor the byte order mark that some editors put at the start of a file.
// False at the end of the file, or with in.error set when the read failed or
// the line is too long.
bool readLine(LayoutFile& in) {
  in.line.clear();
  int c = std::getc(in.file);
  if (c == EOF) {
    if (std::ferror(in.file))
      return failFile(in, std::string("cannot read: ") + std::strerror(errno));
    return false;
  }
  ++in.lineNumber;
  for (; c != EOF && c != '\n'; c = std::getc(in.file)) {
    if (static_cast<int>(in.line.size()) == layoutLineLengthLimit) {
      return fail(in, "line longer than " + std::to_string(layoutLineLengthLimit) + " bytes");
    }
    in.line += static_cast<char>(c);
  }
  if (c == EOF && std::ferror(in.file)) {
    return fail(in, std::string("cannot read: ") + std::strerror(errno));
  }
  if (!in.line.empty() && in.line.back() == '\r') in.line.pop_back();
  if (in.lineNumber == 1 && in.line.compare(0, 3, "\xef\xbb\xbf") == 0) in.line.erase(0, 3);
  return true;
}

// The blank-separated fields of a line, up to a '#'.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : line) {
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

// A coordinate: a decimal number (readDecimal) within the coordinate limit;
// one too small for any double but 0 is 0.
bool parseCoordinate(LayoutFile& in, const std::string& field, double* value) {
  DecimalRead read = readDecimal(field, value);
  if (read == DecimalRead::kNotDecimal) return fail(in, "not a number: " + quotedForMessage(field));
  if (read == DecimalRead::kOverflow || !(std::fabs(*value) <= layoutCoordinateLimit)) {
    std::string limit = std::to_string(static_cast<int>(layoutCoordinateLimit));
    return fail(in, "out of range: " + quotedForMessage(field) + " (coordinates lie within -" +
                        limit + " and " + limit + " key widths)");
  }
  return true;
}

// The alphabet index of a one-letter field, capitals folded, or -1.
int letterIndex(const std::string& field) {
  if (field.size() != 1) return -1;
  char c = lowerCaseLetter(field[0]);
  return (c >= 'a' && c <= 'z') ? c - 'a' : -1;
}

// The letter whose key already sits at `centre`, or -1.
int letterAt(const LayoutFile& in, KeyCentre centre) {
  for (int p = 0; p < 26; ++p) {
    if (in.keyLine[p] != 0 && in.layout.centre[p].x == centre.x &&
        in.layout.centre[p].y == centre.y) {
      return p;
    }
  }
  return -1;
}

std::string letterName(int p) { return std::string("'") + static_cast<char>('a' + p) + "'"; }

// Takes the key of one line that holds fields.
bool takeKey(LayoutFile& in, const std::vector<std::string>& fields) {
  if (fields.size() != 3) return fail(in, "expected a letter and two numbers, \"letter x y\"");
  int p = letterIndex(fields[0]);
  if (p < 0) return fail(in, "not a letter a to z: " + quotedForMessage(fields[0]));
  if (in.keyLine[p] != 0) {
    return fail(in, "a second key for " + letterName(p) + " (the first is on line " +
                        std::to_string(in.keyLine[p]) + ")");
  }
  KeyCentre centre;
  if (!parseCoordinate(in, fields[1], &centre.x) || !parseCoordinate(in, fields[2], &centre.y)) {
    return false;
  }
  int other = letterAt(in, centre);
  if (other >= 0) return fail(in, letterName(p) + " has the same centre as " + letterName(other));
  in.layout.centre[p] = centre;
  in.keyLine[p] = in.lineNumber;
  return true;
}

// Names every letter without a key.
bool checkEveryLetter(LayoutFile& in) {
  std::string missing;
  int count = 0;
  for (int p = 0; p < 26; ++p) {
    if (in.keyLine[p] != 0) continue;
    missing += (count++ == 0 ? "" : ", ") + letterName(p);
  }
  if (count == 0) return true;
  return failFile(in,
                  (count == 1 ? "no key for the letter " : "no key for the letters ") + missing);
}

bool readKeys(LayoutFile& in) {
  while (readLine(in)) {
    if (in.lineNumber > layoutLineLimit) {
      return fail(in, "more than " + std::to_string(layoutLineLimit) + " lines");
    }
    std::vector<std::string> fields = fieldsOf(in.line);
    if (!fields.empty() && !takeKey(in, fields)) return false;
  }
  return in.error.empty() && checkEveryLetter(in);
}

}  // namespace

bool readKeyboardLayout(const std::string& path, KeyboardLayout* layout, std::string* error) {
  LayoutFile in;
  in.path = path;
  in.file = std::fopen(path.c_str(), "rb");
  if (in.file == nullptr) {
    *error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  bool read = readKeys(in);
  std::fclose(in.file);
  if (!read) {
    *error = in.error;
    return false;
  }
  *layout = in.layout;
  return true;
}

// ---------------------------------------------------------------------------
// Naming a keyboard.

std::string folderOfFile(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
#ifdef _WIN32
  std::string::size_type backslash = path.find_last_of("\\:");
  if (backslash != std::string::npos && (slash == std::string::npos || backslash > slash)) {
    slash = backslash;
  }
#endif
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

bool isAbsolutePath(const std::string& path) {
#ifdef _WIN32
  if (path.size() >= 2 && path[1] == ':') return true;
  if (!path.empty() && path[0] == '\\') return true;
#endif
  return !path.empty() && path[0] == '/';
}

bool fileExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

std::string pathFrom(const std::string& folder, const std::string& path) {
  if (folder.empty() || isAbsolutePath(path)) return path;
  char last = folder.back();
  bool separated = last == '/';
#ifdef _WIN32
  separated = separated || last == '\\' || last == ':';
#endif
  return separated ? folder + path : folder + "/" + path;
}

// Where the layout file `name` is read from: from `folder`, or from the
// installed layouts when no file is there and one is there.
std::string layoutPath(const std::string& name, const std::string& folder) {
  std::string path = pathFrom(folder, name);
  if (isAbsolutePath(name) || fileExists(path)) return path;
  std::string installed = installedLayoutsFolder();
  if (installed.empty() || !fileExists(pathFrom(installed, name))) return path;
  return pathFrom(installed, name);
}

}  // namespace

std::string installedLayoutsFolder() {
#ifdef _WIN32
  return "";
#else
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<size_t>(length) >= buffer.size()) return "";
  std::string folder = folderOfFile(std::string(buffer.data(), static_cast<size_t>(length)));
  if (folder.empty()) return "";
  return folder + "../" TYPOSIM_SHARE_FOLDER "/layouts";
#endif
}

bool layoutByName(const std::string& name, const std::string& folder, KeyboardLayoutChoice* choice,
                  std::string* error) {
  KeyboardLayoutChoice chosen;
  chosen.name = name;
  if (name == "ring") {
    chosen.ring = true;
  } else if (name == "qwerty") {
    chosen = usQwertyChoice();
  } else {
    chosen.ring = false;
    if (name.empty()) {
      *error = "empty keyboard layout name";
      return false;
    }
    if (name.find('\0') != std::string::npos) {
      *error = quotedForMessage(name) + ": a file name holds no NUL byte";
      return false;
    }
    std::string path = layoutPath(name, folder);
    if (!readKeyboardLayout(path, &chosen.layout, error)) return false;
    if (path != pathFrom(folder, name)) chosen.name = path;
  }
  *choice = chosen;
  return true;
}

}  // namespace typosim

