// typolab index: reads a word list and its priors as correct does, builds
// the lexicon once and writes it as an index.
#include "typolab/index_command.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "typolab/correct_command.h"
#include "typolab/exit_status.h"
#include "typolab/lexicon_index.h"
#include "typolab/output.h"

namespace typosim {

namespace {

// Turns a word list and its priors into one index file. startIndexRun makes a fresh IndexRun,
// whose takeOption fills an IndexOptions, whose optionsFault judges those options together and
// whose work passes them to writeIndex. That reads the lexicon, lays its index out in memory and
// only then writes the file.
const char* const kIndexHelp =
    "Usage: typolab index --lexicon FILE --output INDEX [OPTION]...\n"
    "Builds the lexicon of a word list, read as 'typolab correct' reads it, and\n"
    "writes it to INDEX as a lexicon index: one file that\n"
    "'typolab correct --lexicon INDEX' maps and reads in place, building\n"
    "nothing, for the very corrections the word list gives with the same\n"
    "options. Its layout is in formats.md ('The lexicon index').\n"
    "\n"
    "  --lexicon FILE       the word list, as for 'typolab correct' (required)\n"
    "  --output INDEX       the index file to write, created or emptied (required)\n"
    "  --counts             each lexicon line is 'word<TAB>count'\n"
    "  --prior FILE         the counts of words kept apart from the lexicon\n"
    "  --prior-weight W     the weight of the log prior (default 0.25; with\n"
    "                       --counts or --prior only)\n"
    "  --help               show this help and exit\n"
    "\n"
    "The priors are those 'typolab correct --help' describes for the same\n"
    "options, and are built into the index. The index is read on machines of\n"
    "the byte order of the one that wrote it.\n"
    "\n"
    "Exit status: 0 on success, 1 when the index could not be written or memory\n"
    "ran out, 2 for a wrong command line, lexicon or prior file.\n";

struct IndexOptions {
  LexiconOptions lexicon;
  std::string outputPath;
};

// Builds the lexicon and writes its index.
int writeIndex(const IndexOptions& options) {
  Lexicon lexicon;
  int status = readLexiconWithOptions(options.lexicon, &lexicon);
  if (status != kStatusSuccess) return status;
  std::string bytes;
  try {
    std::vector<std::uint64_t> words = lexiconIndexBytes(lexicon);
    // Once the words hold the index the lexicon is not needed, so it is replaced by an empty one
    // before the bytes are copied, to keep the peak of memory down.
    lexicon = Lexicon();
    // Each word gives its eight bytes in the machine's own order, so 3 words make 24 bytes.
    bytes.assign(reinterpret_cast<const char*>(words.data()), words.size() * 8);
  } catch (const std::bad_alloc&) {
    // The output file has not been touched yet, so running out of memory here leaves an existing
    // index as it was.
    printMessage(options.outputPath + ": not enough memory to lay out the index");
    return kStatusFailure;
  }
  return writeTextFile(options.outputPath, bytes);
}

class IndexRun : public SubcommandRun {
 public:
  bool takeOption(ArgumentCursor& cursor, std::string* fault) override {
    // The lexicon options see the argument only when takeTextOption has returned false.
    return takeTextOption(cursor, "--output", &options_.outputPath, fault) ||
           takeLexiconOption(cursor, &options_.lexicon, fault);
  }
  std::string optionsFault() const override {
    std::string fault = lexiconOptionsFault(options_.lexicon);
    // A fault in the lexicon options is told first. An empty name for --output counts as a missing
    // one, since only the text is looked at.
    if (fault.empty() && options_.outputPath.empty()) fault = "option '--output' is required";
    return fault;
  }
  int work(const SharedOptions& shared, const TypistParameters&) override {
    // A file named without an option is refused before anything is read or written; the message
    // shows just the first.
    if (!shared.files.empty()) {
      return reportUsageError(indexSubcommand.name, "unexpected file '" + shared.files[0] +
                                                        "': the word list is --lexicon FILE");
    }
    return writeIndex(options_);
  }

 private:
  IndexOptions options_;
};

std::unique_ptr<SubcommandRun> startIndexRun() { return std::make_unique<IndexRun>(); }

}  // namespace

const Subcommand indexSubcommand = {
    "index",      "compile a word list into a lexicon index for correct", kIndexHelp, false, false,
    startIndexRun};

}  // namespace typosim
