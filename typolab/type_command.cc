// typolab type: any text with every word typed by the model.
#include "typolab/type_command.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/decimal_number.h"
#include "simulation/silent_typing.h"
#include "typolab/exit_status.h"
#include "typolab/input_files.h"
#include "typolab/output.h"
#include "typolab/subcommand.h"
#include "typolab/typing_options.h"
#include "typolab/typing_pipeline.h"

namespace typosim {

namespace {

// Copies text from the input files to standard output with its words typed by the model, and can
// write a trace beside it. Options are first gathered into one TypeOptions held by the run object,
// then checked together, and only then turned into work: the seed is settled, the trace file
// opened, the tables built, and a source and two destinations handed to typeInput, which does the
// typing. The option takers share one contract: they return whether the option was theirs, and a
// bad value is told through the fault string, not through the result. The files are opened and
// closed around that single call, and its status becomes the exit status unless closing the trace
// fails.
const char* const kTypeHelp =
    "Usage: typolab type [OPTION]... [FILE]...\n"
    "Writes the text of the FILEs (read one after another as cat reads them;\n"
    "standard input when there is none, or for -) to standard output with every\n"
    "word typed by the model of typosim.\n"
    "\n"
    "  --seed N             seed the typing with N (0 to 18446744073709551615);\n"
    "                       without it the seed comes from the clock and is\n"
    "                       printed on standard error as 'typolab: seed N'\n"
    "  --parameters FILE    the model's parameters (see below); default: the\n"
    "                       program's defaults\n"
    "  --copies K           write K typed copies of every line, one after\n"
    "                       another, each from draws of its own (default 1)\n"
    "  --trace FILE         write to FILE one JSON object a line per typed word,\n"
    "                       in the format of formats.md; a FILE that is one of\n"
    "                       the inputs is refused\n"
    "  --first-line N       number the input's lines from N (default 1) in the\n"
    "                       trace and in messages: a piece of a file that starts\n"
    "                       at its line N, typed alone, gives the bytes and\n"
    "                       trace lines that the whole file gives for it\n"
    "  --threads N          type on N threads (default: the number of cores);\n"
    "                       the output is the same for any N\n"
    "  --field N            type only tab-separated field N (from 1) of each\n"
    "                       line; the other fields and the tabs pass through,\n"
    "                       and so does a line with fewer fields\n"
    "  --json-key KEY       each line is one JSON object: type only the string\n"
    "                       value of its top-level KEY (decoded, typed, written\n"
    "                       back as a JSON string escaping only what JSON\n"
    "                       requires, UTF-8 kept); the rest of the line passes\n"
    "                       through. A line without KEY, or whose value is not\n"
    "                       a string, passes through; where KEY stands twice the\n"
    "                       last one counts; a line that is not a JSON object\n"
    "                       ends the run (status 1) after the lines before it\n"
    "  --word-rate P        type each word with chance P (0 to 1) and copy it\n"
    "                       otherwise: P is the share of words typed, not of\n"
    "                       words changed (a typed word may come out right).\n"
    "                       A word typed at P types as it does without the\n"
    "                       option, and the words typed at P are among those\n"
    "                       typed at any larger P\n"
    "  --type-everything    type URLs, e-mail addresses and markup tags too\n"
    "  --keep REGEX         let the matches of REGEX (ECMAScript syntax) pass\n"
    "                       through untyped; may be given several times\n"
    "  --help               show this help and exit\n"
    "  --                   end the options: every argument after it is a file,\n"
    "                       even one beginning with '-' (before it, options may\n"
    "                       stand before or after the files)\n"
    "\n"
    "Words. White space and line structure are kept byte for byte. Each\n"
    "maximal run of the ASCII letters a-z and A-Z is a word and is typed\n"
    "through the model in lower case; every other byte (digits, punctuation,\n"
    "UTF-8 sequences) passes through unchanged. A run of more than 99 letters\n"
    "passes through unchanged. Case: a word whose letters are all capitals is\n"
    "typed in capitals; otherwise letter i of the typing takes the case of\n"
    "letter i of the word, and lower case beyond the word's end.\n"
    "\n"
    "Tokens left alone. Unless --type-everything is given, these pass through\n"
    "untyped, and their letters make no draws: URLs (a scheme such as https\n"
    "followed by ://, or www., up to the next white space), e-mail addresses\n"
    "(name@domain.tld), and markup tags ('<' followed by a letter, '/' or '!',\n"
    "up to the next '>' on the same line: 'a < b and c > d' holds no tag). In\n"
    "a line over 1048576 bytes, tokens are found within each piece typed.\n"
    "\n"
    "Reproducible. The typing of a line depends only on the seed, the\n"
    "parameters, the copy number and the line's bytes (its newline not\n"
    "counted): the generator restarts for every line from a hash of them. With\n"
    "--field or --json-key, the typed field's bytes (the decoded string for\n"
    "JSON) stand for the line's: a table's other columns never change its\n"
    "typing. So\n"
    "identical lines type identically within one copy, and a file typed whole\n"
    "equals the file split anywhere between lines, typed in pieces and\n"
    "concatenated. A line of more than 1048576 bytes is keyed by its first\n"
    "1048576 bytes and typed in bounded memory; with --copies above 1,\n"
    "--field or --json-key such a line is refused (status 1), after the lines\n"
    "before it.\n"
    "\n"
    "Parameters file: 'name = value' lines, in the format of formats.md\n"
    "(docs/ in the sources, share/doc/typosim/ where typolab is installed).\n"
    "\n"
    "Exit status: 0 on success, 1 when an input or output failed (an input\n"
    "file that cannot be read, or that standard output appends to, is reported\n"
    "and skipped, as cat does), 2 for a wrong command line or parameters file.\n"
    "A closed pipe ends the run by SIGPIPE, or where SIGPIPE is ignored, with\n"
    "status 1 and no message.\n";

// The defaults stand for a command line without options. The numbers are 64 bits wide because
// takeNumberOption stores into that type; copies is narrowed later, in typeWithOptions.
struct TypeOptions {
  // Kept apart from seed because 0 is itself a seed the user may give.
  bool seedGiven = false;
  std::uint64_t seed = 0;
  std::uint64_t copies = 1;
  // Empty means that no trace is written.
  std::string tracePath;
  std::uint64_t firstLine = 1;
  TypingOptions typing;
};

// The decimal number `text` from 0 to 1.
bool parseShare(const std::string& text, double* share) {
  // Read into a local, so that *share keeps its old value when the text is refused.
  double value = 0;
  DecimalRead read = readDecimal(text, &value);
  // An underflow is still a number, only too close to zero for a double, so it goes on to the
  // range check instead of being refused.
  if (read != DecimalRead::kNumber && read != DecimalRead::kUnderflow) return false;
  // Both ends are allowed: 0 and 1 pass, 1.5 does not. Written as a negated test, it also refuses
  // a NaN, for which both comparisons are false.
  if (!(value >= 0.0 && value <= 1.0)) return false;
  *share = value;
  return true;
}

bool takeWordRate(ArgumentCursor& cursor, TypeOptions* options, std::string* fault) {
  std::string text;
  if (!takeTextOption(cursor, "--word-rate", &text, fault)) return false;
  // The text is parsed only if takeTextOption found no fault, so its own message is not
  // overwritten by this one.
  if (fault->empty() && !parseShare(text, &options->typing.wordRate)) {
    *fault = "invalid value '" + text + "' for --word-rate: expected a number from 0 to 1";
  }
  // Set even after a bad value: the option was recognised, and the fault is what stops the run.
  options->typing.wordRateGiven = true;
  return true;
}

bool takeJsonKey(ArgumentCursor& cursor, TypeOptions* options, std::string* fault) {
  bool missing = false;
  // The missing flag tells an absent value from an empty one, so an empty key is not refused here.
  // jsonKeyGiven then records that the option was present, whatever the key.
  if (!takeOptionValue(cursor, "--json-key", &options->typing.jsonKey, &missing)) return false;
  if (missing) *fault = "option '--json-key' needs a value";
  options->typing.jsonKeyGiven = true;
  return true;
}

bool takeKeptPattern(ArgumentCursor& cursor, TypeOptions* options, std::string* fault) {
  std::string pattern;
  if (!takeTextOption(cursor, "--keep", &pattern, fault)) return false;
  // Each --keep adds to the list, so two of them leave two patterns in the order given. The syntax
  // of the expression is not checked at this point.
  options->typing.keptPatterns.push_back(pattern);
  return true;
}

// Takes one option of type at the cursor (see OptionTaker).
bool takeTypeOption(ArgumentCursor& cursor, TypeOptions* options, std::string* fault) {
  // Handled apart from the chain below because it must also set seedGiven. The range covers all
  // 64-bit values, leaving none to stand for no seed.
  if (takeNumberOption(cursor, "--seed", 0, UINT64_MAX, &options->seed, fault)) {
    options->seedGiven = true;
    return true;
  }
  if (takeFlag(cursor, "--type-everything")) {
    options->typing.typeEverything = true;
    return true;
  }
  // The chain stops at the first taker that knows the option, so the later ones never see the
  // cursor after it has moved. A recognised option with a bad value also stops it, with the
  // message in *fault.
  return takeNumberOption(cursor, "--copies", 1, kMaxCopies, &options->copies, fault) ||
         takeNumberOption(cursor, "--field", 1, UINT64_MAX, &options->typing.field, fault) ||
         takeJsonKey(cursor, options, fault) || takeWordRate(cursor, options, fault) ||
         takeKeptPattern(cursor, options, fault) ||
         takeNumberOption(cursor, "--first-line", 1, UINT64_MAX, &options->firstLine, fault) ||
         takeTextOption(cursor, "--trace", &options->tracePath, fault);
}

// Opens the trace file for writing, emptied; -1 after reporting why not.
// One of the inputs `files` being that file is refused before it is
// emptied, as cat refuses to write a file into itself.
int openTraceFile(const std::string& path, const std::vector<std::string>& files) {
  // Must come before the open below: O_TRUNC would empty the file, and the input would be lost
  // before it was read.
  std::string input = inputAtPath(files, path);
  if (!input.empty()) {
    printMessage(input + ": input file is the trace file");
    return -1;
  }
  // Creates the file if needed, with permissions 0666 less the process's umask.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) printSystemError(path, errno);
  return fd;
}

// Types the input under settled options and parameters.
int typeWithOptions(const TypeOptions& options, const SharedOptions& shared,
                    const TypistParameters& parameters) {
  TypingRun run;
  // A seed from the clock is printed at once on the next line, so that the run can be repeated
  // with --seed.
  run.seed = options.seedGiven ? options.seed : seedFromClock();
  if (!options.seedGiven) printMessage("seed " + std::to_string(run.seed));
  // The cast follows the range check of --copies, which held the value between 1 and kMaxCopies.
  run.copies = static_cast<int>(options.copies);
  run.threads = shared.threads;
  run.firstLine = options.firstLine;
  TypingDestination trace;
  // Opened before the tables are built or any input is read, so a trace that cannot be written
  // ends the run before anything is typed.
  if (!options.tracePath.empty()) {
    trace.fd = openTraceFile(options.tracePath, shared.files);
    if (trace.fd < 0) return kStatusFailure;
    trace.name = options.tracePath;
  }
  // Declared in this function because the next call takes its address; it stays alive until
  // typeInput has returned.
  const TypingTables tables = builtTypingTables(parameters);
  applyTypingOptions(options.typing, &tables, &run);
  InputFiles input;
  startInput(input, shared.files);
  TypingSource source;
  source.files = &input;
  TypingDestination output;
  output.fd = STDOUT_FILENO;
  output.name = "standard output";
  std::string fault;
  int status = typeInput(run, source, output, trace, &fault);
  // A message from typeInput is printed here once; the status it returned is kept as it is.
  if (!fault.empty()) printMessage(fault);
  stopInput(input);
  // Closing can be the first moment a failed write shows. The file is closed whatever the status,
  // but a close error is reported only after success: if typeInput already returned 1, that status
  // stands and no second message appears.
  if (trace.fd >= 0 && ::close(trace.fd) != 0 && status == kStatusSuccess) {
    status = reportWriteFailure(options.tracePath, errno);
  }
  return status;
}

// One object serves one run: takeOption fills options_ step by step, optionsFault judges the
// result, and work reads it. runSubcommand calls them in that order and does not reach work after
// a fault or with --help.
class TypeRun : public SubcommandRun {
 public:
  bool takeOption(ArgumentCursor& cursor, std::string* fault) override {
    return takeTypeOption(cursor, &options_, fault);
  }
  // Checks only the typing options, and as a group, once all are read; single values were checked
  // as they were taken.
  std::string optionsFault() const override { return typingOptionsFault(options_.typing); }
  int work(const SharedOptions& shared, const TypistParameters& parameters) override {
    return typeWithOptions(options_, shared, parameters);
  }

 private:
  TypeOptions options_;
};

std::unique_ptr<SubcommandRun> startTypeRun() { return std::make_unique<TypeRun>(); }

}  // namespace

// Both flags are true, so the shared steps read --threads and --parameters and takeTypeOption need
// not know them.
const Subcommand typeSubcommand = {
    "type", "type text through the model, word by word", kTypeHelp, true, true, startTypeRun};

}  // namespace typosim
