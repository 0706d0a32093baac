// Keyboard layout files ("letter x y" a line) and the keyboard a user names:
// the ring, the built-in QWERTY or a layout file.
#ifndef TYPOSIM_TYPOLAB_LAYOUT_FILE_H_
#define TYPOSIM_TYPOLAB_LAYOUT_FILE_H_

#include <string>

#include "models/keyboard_layout.h"

namespace typosim {

// Reads a layout file: one key a line, "letter x y" (a letter a to z in
// either case and two decimal numbers, separated by blanks), '#' starting a
// comment to the end of the line, blank lines ignored. Every letter must have
// exactly one key, no two keys may share a centre, and each coordinate lies
// within +-layoutCoordinateLimit. On success fills `layout` and returns true;
// otherwise leaves `layout` alone, sets `error` to one line naming the file
// ("FILE:LINE: what is wrong", or "FILE: what is wrong" for a fault of the
// whole file, such as a letter without a key) and returns false. Reads at
// most fieldFileLineLimit lines of at most fieldFileLineLengthLimit bytes
// each (field_lines.h), so an endless device ends in an error.
bool readKeyboardLayout(const std::string& path, KeyboardLayout* layout, std::string* error);

// The bounds readKeyboardLayout enforces.
constexpr double layoutCoordinateLimit = 1000.0;

// The choice that `name` stands for: "ring", "qwerty" (the built-in US
// QWERTY), or otherwise the path of a layout file, a relative path being taken
// from `folder` (the working directory when `folder` is empty) or, when no
// file is there, from installedLayoutsFolder() if the file is there; the
// choice's name is then that file's full path. The two words take precedence
// over files of those names ("./qwerty" names the file). On failure leaves
// `choice` alone, sets `error` as readKeyboardLayout does for the path taken
// from `folder`, and returns false.
bool layoutByName(const std::string& name, const std::string& folder, KeyboardLayoutChoice* choice,
                  std::string* error);

// `path` taken from `folder`: as it is when it is absolute or `folder` is
// empty, otherwise `folder` and `path` joined by a separator.
std::string pathFromFolder(const std::string& folder, const std::string& path);

// The layouts installed beside the running program: the folder
// ../share/typosim/layouts (TYPOSIM_SHARE_FOLDER) from the folder of the
// executable that /proc/self/exe names, "" where that cannot be read.
std::string installedLayoutsFolder();

// The folder of the file at `path` ("" for a file named without a folder),
// for layoutByName to take a layout path relative to a parameters file.
std::string folderOfFile(const std::string& path);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_LAYOUT_FILE_H_
