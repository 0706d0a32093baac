// The floor of the B command's cost: replays the console output and the two
// output files of a captured run, one write and one flush per line, in the
// order the program writes them.
//
// Usage: floor_writer CONSOLE FILE1 FILE2 OUT1 OUT2
// CONSOLE goes to standard output; FILE1 and FILE2 are copied to OUT1 and
// OUT2. Each typed-word line is written after the empty console line that
// ends its word, as the program does.
#include <sys/types.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char wordHeading[] = "Simulate the typing of this word:";
const char secondFileHeading[] = "[_2_CorruptedTalvoVision1.txt]\n";

// Reads the lines of `in` one at a time into one reused buffer, each with its
// newline (a last line without one too), so that replaying a large capture
// costs no more memory than its longest line.
class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in) {
    if (in_ != nullptr) std::setvbuf(in_, nullptr, _IOFBF, 1 << 16);
  }
  ~LineReader() {
    std::free(buffer_);
    if (in_ != nullptr) std::fclose(in_);
  }
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool isOpen() const { return in_ != nullptr; }

  // The next line, or false at the end of the file.
  bool next(std::string_view& line) {
    ssize_t length = getline(&buffer_, &capacity_, in_);
    if (length < 0) return false;
    line = std::string_view(buffer_, static_cast<size_t>(length));
    return true;
  }

 private:
  std::FILE* in_;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
};

void writeLine(std::FILE* out, std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

// One output file and the captured lines still to be written to it.
struct Replay {
  std::FILE* out = nullptr;
  std::vector<std::string> lines;
  size_t next = 0;

  void writeNext() {
    if (next < lines.size()) writeLine(out, lines[next++]);
  }
  void writeRest() {
    while (next < lines.size()) writeNext();
  }
};

// The lines of the (small) file at `path` into `lines`.
bool readAllLines(const char* path, std::vector<std::string>& lines) {
  LineReader reader(std::fopen(path, "rb"));
  if (!reader.isOpen()) return false;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return true;
}

bool startsWith(std::string_view line, std::string_view prefix) {
  return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: floor_writer CONSOLE FILE1 FILE2 OUT1 OUT2\n");
    return 2;
  }
  LineReader console(std::fopen(argv[1], "rb"));
  Replay files[2];
  if (!console.isOpen() || !readAllLines(argv[2], files[0].lines) ||
      !readAllLines(argv[3], files[1].lines)) {
    std::fprintf(stderr, "floor_writer: cannot read the captured output\n");
    return 1;
  }
  files[0].out = std::fopen(argv[4], "w");
  files[1].out = std::fopen(argv[5], "w");
  if (files[0].out == nullptr || files[1].out == nullptr) {
    std::fprintf(stderr, "floor_writer: cannot create the output files\n");
    return 1;
  }
  int current = 0;
  bool inWord = false;
  std::string_view line;
  while (console.next(line)) {
    writeLine(stdout, line);
    if (line == secondFileHeading) current = 1;
    if (startsWith(line, wordHeading)) {
      inWord = true;
    } else if (inWord && line == "\n") {
      files[current].writeNext();
      inWord = false;
    }
  }
  for (Replay& file : files) {
    file.writeRest();
    std::fclose(file.out);
  }
  return 0;
}
