// Temporary folders and whole-file reads and writes for tests.
#include "testing/temp_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace typosim {

// Makes uniquely named folders, deletes trees depth first and moves whole files as raw bytes.
// Failures come back as "", false or "<missing>", while removeTree reports none.
std::string makeTempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp overwrites the six X's in place, so `pattern` then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

void removeTree(const std::string& path) {
  struct stat info;
  // lstat does not follow a symbolic link, so the link is unlinked and its target stays.
  if (lstat(path.c_str(), &info) != 0) return;
  if (!S_ISDIR(info.st_mode)) {
    unlink(path.c_str());
    return;
  }
  chmod(path.c_str(), 0700);  // to list it and remove its entries
  // Names are collected first, so nothing is deleted during the scan and no folder stays open
  // while recursing.
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  for (const std::string& name : names) removeTree(path + "/" + name);
  rmdir(path.c_str());
}

bool writeFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes the buffer, so a late write error still shows in fail().
  file.close();
  return !file.fail();
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return "<missing>";
  std::ostringstream content;
  // An empty file adds nothing here and gives "", not "<missing>".
  content << file.rdbuf();
  return content.str();
}

}  // namespace typosim
