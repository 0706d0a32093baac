// Temporary folders and whole-file reads and writes for tests, fuzzers and
// benchmarks.
#ifndef TYPOSIM_TESTING_TEMP_FOLDER_H_
#define TYPOSIM_TESTING_TEMP_FOLDER_H_

#include <string>

namespace typosim {

// Makes a fresh empty folder under $TMPDIR (or /tmp) whose name starts with
// `prefix`; the caller removes it with removeTree. Returns "" when it cannot
// be made.
std::string makeTempDir(const std::string& prefix = "typosim");
// Removes a file or a folder with everything inside, read-only parts too.
void removeTree(const std::string& path);
// Replaces the file's content byte for byte. Returns whether all of it was
// written.
bool writeFile(const std::string& path, const std::string& content);
// The whole file, or "<missing>" when it cannot be opened.
std::string readFile(const std::string& path);

// A fresh folder for as long as the object lives, removed with everything
// inside when it goes. path() is "" when the folder could not be made.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "typosim") : path_(makeTempDir(prefix)) {}
  ~TempFolder() {
    if (!path_.empty()) removeTree(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  // The full name of `name` inside the folder.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace typosim

#endif  // TYPOSIM_TESTING_TEMP_FOLDER_H_
