// Fuzzes the menu loop with arbitrary bytes as a scripted console session:
// keys and reply lines come from the input as from a pipe, and the end of
// the input ends the session.
//
// After the session, each corrupted message file that B wrote must hold one
// line per article word, each 1 to 99 letters 'a' to 'z'.
//
// Each execution starts at the default parameters with the generator seeded
// as 1, and runs in a private temporary folder that holds a short article for
// B; between executions the fuzzer is back in its own working folder, so
// that relative corpus and artifact paths keep their meaning.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <streambuf>
#include <string>

#include "app/article_files.h"
#include "app/commands.h"
#include "app/program_draws.h"
#include "console/channels.h"
#include "console/console_input.h"
#include "models/parameters.h"
#include "testing/null_output.h"
#include "testing/temp_folder.h"
#include "testing/text_lines.h"

namespace typosim {

namespace {

// The script is cut at this many bytes, and just before its first byte past
// maxTypingKeys that would choose A or B as a key (counted wherever it
// stands). Under the sanitizers a typed character costs some 25 us, and at
// P_moveOn 0 every word runs to the capacity limit of 99 characters, so A or
// B costs up to about 30 ms; the cut keeps one execution well under a second.
const size_t maxScriptSize = 4096;
const int maxTypingKeys = 12;

// B types this twice; its words hold capitals, digits and punctuation.
const char* const shortArticle = "Talvo types, errs: teh 42 fox!\n";
const int shortArticleWords = 6;

const char* const corruptedFiles[] = {firstCorruptedFileName, secondCorruptedFileName};

// Thrown by the end-of-input handler to leave the menu loop.
struct EndOfScript {};

[[noreturn]] void endOfScript() { throw EndOfScript(); }

NullBuffer nullBuffer;
std::string workFolder;
int launchFolder = -1;  // the fuzzer's own working folder, kept open

void fail(const char* what) {
  std::fprintf(stderr, "menu_session_fuzzer: failed: %s\n", what);
  std::abort();
}

// Makes a private folder in $TMPDIR (or /tmp) holding the article, so that
// B reads and writes nothing in the repository.
void makeWorkFolder() {
  // Removed with everything in it when the fuzzer exits.
  static TempFolder folder("typosim-menu");
  if (folder.path().empty()) fail("mkdtemp");
  workFolder = folder.path();
  if (!writeFile(folder.file(articleFileName), shortArticle)) fail(articleFileName);
  launchFolder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (launchFolder < 0) fail("open .");
}

// The input as a script, cut as maxScriptSize and maxTypingKeys say.
std::string scriptOf(const uint8_t* data, size_t size) {
  std::string script;
  int typingKeys = 0;
  for (size_t i = 0; i < size && i < maxScriptSize; ++i) {
    char c = static_cast<char>(data[i]);
    bool typing = c == 'A' || c == 'a' || c == 'B' || c == 'b';
    if (typing && ++typingKeys > maxTypingKeys) break;
    script += c;
  }
  return script;
}

// Moves into the work folder, without the files of an earlier session.
void enterWorkFolder() {
  if (chdir(workFolder.c_str()) != 0) fail("chdir");
  for (const char* file : corruptedFiles) std::remove(file);
}

// Aborts unless `file` is missing or holds one typed word per article word.
void checkCorruptedFile(const char* file) {
  std::ifstream stream(file);
  if (!stream) return;
  std::string line;
  int lines = 0;
  while (std::getline(stream, line)) {
    if (!isTypedWord(line)) fail(file);
    ++lines;
  }
  if (lines != shortArticleWords) fail(file);
}

void leaveWorkFolder() {
  if (fchdir(launchFolder) != 0) fail("fchdir");
}

}  // namespace

}  // namespace typosim

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace typosim;
  std::cout.rdbuf(&nullBuffer);
  setEndOfInputHandler(endOfScript);
  makeWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace typosim;
  programDraws().parameters = defaultModelParameters;
  programDraws().generator.state = 1;
  useScriptedInput(scriptOf(data, size));
  enterWorkFolder();
  try {
    runMenuLoop();
  } catch (const EndOfScript&) {
  }
  for (const char* file : corruptedFiles) checkCorruptedFile(file);
  leaveWorkFolder();
  return 0;
}
