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

#include "models/alphabet.h"
#include "models/decimal_number.h"
#include "models/keyboard_model.h"
#include "models/message_text.h"
#include "typolab/field_lines.h"

namespace typosim {

// ---------------------------------------------------------------------------
// Reading a layout file.

namespace {

// One layout file being read: the file, and the line on which each
// letter's key was given (0: none).
struct LayoutFile {
  FieldFile file;
  int keyLine[26] = {};
  KeyboardLayout layout = {};
};

// A coordinate: a decimal number (readDecimal) within the coordinate limit;
// one too small for any double but 0 is 0.
bool parseCoordinate(LayoutFile& in, const std::string& field, double* value) {
  DecimalRead read = readDecimal(field, value);
  if (read == DecimalRead::kNotDecimal) {
    return in.file.failLine("not a number: " + quotedForMessage(field));
  }
  // The test is negated so that a NaN, which compares false with anything, would be refused too.
  // The limits themselves are allowed: 1000 passes, -1000.5 does not.
  if (read == DecimalRead::kOverflow || !(std::fabs(*value) <= layoutCoordinateLimit)) {
    std::string limit = std::to_string(static_cast<int>(layoutCoordinateLimit));
    return in.file.failLine("out of range: " + quotedForMessage(field) +
                            " (coordinates lie within -" + limit + " and " + limit +
                            " key widths)");
  }
  return true;
}

// The letter whose key already sits at `centre`, or -1.
int letterAt(const LayoutFile& in, KeyCentre centre) {
  // Letters without a key yet are skipped: their centres are still 0 0, and a real key at 0 0
  // would otherwise clash with them. The comparison is exact, so "0" and "0.0" are the same place
  // but 0.3 and 0.3001 are not.
  for (int p = 0; p < 26; ++p) {
    if (in.keyLine[p] != 0 && in.layout.centre[p].x == centre.x &&
        in.layout.centre[p].y == centre.y) {
      return p;
    }
  }
  return -1;
}

// Takes the key of one line that holds fields.
bool takeKey(LayoutFile& in, const std::vector<std::string>& fields) {
  if (fields.size() != 3)
    return in.file.failLine("expected a letter and two numbers, \"letter x y\"");
  int p = letterOfField(fields[0]);
  if (p < 0) return in.file.failLine("not a letter a to z: " + quotedForMessage(fields[0]));
  // The line number doubles as the mark that the letter is taken; lines count from 1, so 0 stays
  // free for "none".
  if (in.keyLine[p] != 0) {
    return in.file.failLine("a second key for " + letterName(p) + " (the first is on line " +
                            std::to_string(in.keyLine[p]) + ")");
  }
  KeyCentre centre;
  if (!parseCoordinate(in, fields[1], &centre.x) || !parseCoordinate(in, fields[2], &centre.y)) {
    return false;
  }
  int other = letterAt(in, centre);
  if (other >= 0) {
    return in.file.failLine(letterName(p) + " has the same centre as " + letterName(other));
  }
  // Stored only after the checks have passed, with both arrays set together, since letterAt reads
  // a centre wherever keyLine is not 0.
  in.layout.centre[p] = centre;
  in.keyLine[p] = in.file.lineNumber();
  return true;
}

bool readKeys(LayoutFile& in) {
  // readLine gives false at the end of the file and after a failure alike, so the loop's end alone
  // does not mean success.
  while (in.file.readLine()) {
    std::vector<std::string> fields = in.file.fields();
    if (!fields.empty() && !takeKey(in, fields)) return false;
  }
  // The error is looked at first: a file cut short by a read failure must report that failure, not
  // the letters it never reached.
  return in.file.error().empty() && in.file.checkEveryLetter(in.keyLine, "key");
}

}  // namespace

bool readKeyboardLayout(const std::string& path, KeyboardLayout* layout, std::string* error) {
  LayoutFile in;
  if (!in.file.open(path) || !readKeys(in)) {
    *error = in.file.error();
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
  // The separator is kept: "/x" gives "/", where dropping it would give "", which pathFromFolder
  // takes as the working directory.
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

}  // namespace

std::string pathFromFolder(const std::string& folder, const std::string& path) {
  if (folder.empty() || isAbsolutePath(path)) return path;
  char last = folder.back();
  bool separated = last == '/';
#ifdef _WIN32
  separated = separated || last == '\\' || last == ':';
#endif
  return separated ? folder + path : folder + "/" + path;
}

namespace {

// Where the layout file `name` is read from: from `folder`, or from the
// installed layouts when no file is there and one is there.
std::string layoutPath(const std::string& name, const std::string& folder) {
  std::string path = pathFromFolder(folder, name);
  if (isAbsolutePath(name) || fileExists(path)) return path;
  std::string installed = installedLayoutsFolder();
  // When the name is found in neither place, the path from `folder` is returned, so that the later
  // "cannot open" names the place the user meant.
  if (installed.empty() || !fileExists(pathFromFolder(installed, name))) return path;
  return pathFromFolder(installed, name);
}

}  // namespace

std::string installedLayoutsFolder() {
#ifdef _WIN32
  return "";
#else
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path off without saying so and adds no end mark; a result that fills the
  // buffer may be cut, so it counts as unknown, and the string below is built from the length.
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
    // Replaces the whole choice, the name set above included.
    chosen = usQwertyChoice();
  } else {
    chosen.ring = false;
    if (name.empty()) {
      *error = "empty keyboard layout name";
      return false;
    }
    // stat and other C calls stop at a NUL, so a name "a", NUL, "b" would be looked up as "a".
    if (name.find('\0') != std::string::npos) {
      *error = quotedForMessage(name) + ": a file name holds no NUL byte";
      return false;
    }
    std::string path = layoutPath(name, folder);
    if (!readKeyboardLayout(path, &chosen.layout, error)) return false;
    // A path other than the one from `folder` means the installed file was taken; the full path is
    // then kept as the name, because the short one taken from `folder` would not lead back to it.
    if (path != pathFromFolder(folder, name)) chosen.name = path;
  }
  *choice = chosen;
  return true;
}

}  // namespace typosim
