// typolab fit: maximum-likelihood estimates of the model's parameters.
#include "typolab/fit_command.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "models/keyboard_layout.h"
#include "models/parameter_fitting.h"
#include "typolab/exit_status.h"
#include "typolab/layout_file.h"
#include "typolab/learned_keys_file.h"
#include "typolab/line_input.h"
#include "typolab/number_text.h"
#include "typolab/output.h"
#include "typolab/pair_lines.h"
#include "typolab/parameters_file.h"
#include "typolab/subcommand.h"

namespace typosim {

namespace {

// Where --swaps starts P_swap: expectation maximisation never leaves 0.
constexpr double kSwapStart = 0.01;

const char* const kFitHelp =
    "Usage: typolab fit [OPTION]... [PAIRS]... > FILE\n"
    "Reads lines 'wanted<TAB>typed' from the PAIRS files (one after another;\n"
    "standard input when there is none, or for -), both words of the letters\n"
    "a-z (capitals are folded to lower case), and writes to standard output the\n"
    "maximum-likelihood estimates of P_hit, deg_kb, P_moveOn and deg_sp, with\n"
    "P_miss = 1 - P_hit and P_repeat = 1 - P_moveOn, all six in the parameters\n"
    "format that 'typolab type --parameters' reads (17 significant digits),\n"
    "then P_swap when swaps are fitted and the layout line when the keyboard\n"
    "is not the ring.\n"
    "The fit is in the model's own tables, by expectation maximisation from the\n"
    "start parameters; the log-likelihood never falls from one iteration to\n"
    "the next.\n"
    "\n"
    "  --errors-only        the pairs are misspellings only: maximise the\n"
    "                       likelihood given that the typing differs from the\n"
    "                       word, the sum of ln(P(typed|wanted) /\n"
    "                       (1 - P(wanted|wanted))); pairs whose typing equals\n"
    "                       the word are left out\n"
    "  --parameters START   start from these parameters (default: the\n"
    "                       program's defaults); P_swap above 0 there fits\n"
    "                       swaps too\n"
    "  --layout NAME        fit on this keyboard: ring, qwerty or a layout\n"
    "                       file (default: the start's, or the ring)\n"
    "  --swaps              fit P_swap too, from 0.01 when the start has none\n"
    "  --learned-keys FILE  learn the keyboard's rows for the letters a-z (the\n"
    "                       chance that each letter types each key) instead of\n"
    "                       P_hit and deg_kb, smoothed toward the start's\n"
    "                       keyboard with a weight chosen on every fifth pair\n"
    "                       held out; write them to FILE (see docs/formats.md)\n"
    "                       and 'confusions = FILE' after the other lines\n"
    "  --help               show this help and exit\n"
    "  --                   end the options: every argument after it is a file,\n"
    "                       even one beginning with '-' (before it, options may\n"
    "                       stand before or after the files)\n"
    "\n"
    "On standard error: the natural log-likelihood per pair at the start and at\n"
    "the end, a note for each estimate that ended on a bound (deg_kb and\n"
    "deg_sp are searched from 0.001 to 1000), and, when standard error is a\n"
    "terminal, a progress line (iteration, log-likelihood per pair). A line\n"
    "that is not such a pair is reported ('typolab: input line N: ...') and\n"
    "nothing is written.\n"
    "\n"
    "Exit status: 0 on success, 1 when an input or output failed or a line was\n"
    "not a pair, 2 for a wrong command line or parameters file, or start\n"
    "parameters under which some pair is impossible (the first such line is\n"
    "named).\n";

struct FitOptions {
  bool errorsOnly = false;
  bool swaps = false;
  std::string layoutName;
  std::string learnedKeysPath;
};

// Takes one option of fit at the cursor (see OptionTaker).
bool takeFitOption(ArgumentCursor& cursor, FitOptions* options, std::string* fault) {
  if (takeFlag(cursor, "--errors-only")) {
    options->errorsOnly = true;
    return true;
  }
  if (takeFlag(cursor, "--swaps")) {
    options->swaps = true;
    return true;
  }
  return takeTextOption(cursor, "--layout", &options->layoutName, fault) ||
         takeTextOption(cursor, "--learned-keys", &options->learnedKeysPath, fault);
}

// How the written parameters name the file `name` (a relative path taken
// from `folder`): by its absolute path, since the output may be read from
// another folder.
std::string fileNameToWrite(const std::string& name, const std::string& folder) {
  std::filesystem::path path(name);
  if (path.is_relative()) path = std::filesystem::absolute(std::filesystem::path(folder) / path);
  return path.lexically_normal().string();
}

// How the written parameters name the keyboard `name`: as given for the two
// built in, a layout file as fileNameToWrite says.
std::string layoutNameToWrite(const std::string& name, const std::string& folder) {
  if (name == "ring" || name == "qwerty") return name;
  return fileNameToWrite(name, folder);
}

// The pairs of the input, identical ones merged with their count, and the
// number of the first line of each; false after reporting every line that
// is not a pair or an input that failed.
bool readPairs(const std::vector<std::string>& files, std::vector<TypingPair>* pairs,
               std::vector<long>* firstLines) {
  std::map<std::pair<std::string, std::string>, std::pair<double, long>> counts;
  bool faulty = false;
  bool readAll = forEachInputLine(
      files,
      [&](const InputLine& line) {
        std::string wanted, typed;
        std::string fault =
            line.tooLong ? tooLongLine() : parsePairLine(line.text, true, &wanted, &typed);
        if (!fault.empty()) {
          reportInputLine(line, fault);
          faulty = true;
          return;
        }
        auto entry = counts.insert({{wanted, typed}, {0.0, line.number}}).first;
        entry->second.first += 1.0;
      },
      nullptr);
  for (const auto& entry : counts) {
    pairs->push_back({entry.first.first, entry.first.second, entry.second.first});
    firstLines->push_back(entry.second.second);
  }
  return !faulty && readAll;
}

// Names the first line whose pair is impossible under `start`.
void reportImpossiblePair(const TypistParameters& start, const std::vector<TypingPair>& pairs,
                          const std::vector<long>& firstLines, bool errorsOnly) {
  long first = 0;
  for (size_t i = 0; i < pairs.size(); ++i) {
    bool impossible = logLikelihoodOfPairs(start, {pairs[i]}, errorsOnly) == -HUGE_VAL;
    if (impossible && (first == 0 || firstLines[i] < first)) first = firstLines[i];
  }
  printMessage("input line " + std::to_string(first) +
               ": a pair impossible under the start parameters (its chance is 0, or below the "
               "range of double)");
}

// The number of pairs the likelihood counts.
double pairsCounted(const std::vector<TypingPair>& pairs, bool errorsOnly) {
  double total = 0.0;
  for (const TypingPair& pair : pairs) {
    if (!errorsOnly || pair.typed != pair.wanted) total += pair.count;
  }
  return total;
}

// Rewrites the progress line on a terminal.
void showProgress(int iteration, double perPair) {
  std::fprintf(stderr, "\r%s: iteration %d, log-likelihood per pair %s   ", programName,
               iteration, numberText(perPair).c_str());
  std::fflush(stderr);
}

void reportFit(const FitResult& fit, double counted, double leftOut) {
  if (leftOut > 0) {
    printMessage(numberText(leftOut) + " pairs typed right left out (--errors-only)");
  }
  printMessage("log-likelihood per pair: start " + numberText(fit.startLogLikelihood / counted) +
               ", end " + numberText(fit.endLogLikelihood / counted) + " after " +
               std::to_string(fit.iterations) + " iterations");
  for (const std::string& name : fit.onBounds) {
    printMessage(name + " ended on a bound of its range");
  }
}

void reportSmoothing(const KeySmoothingChoice& choice) {
  std::string tried;
  for (size_t i = 0; i < choice.heldOutLogLikelihoods.size(); ++i) {
    tried += (i == 0 ? " (" : ", ") + numberText(learnedKeySmoothings[i]) + ": " +
             numberText(choice.heldOutLogLikelihoods[i]);
  }
  if (!tried.empty()) tried += ")";
  printMessage("learned keys smoothed with weight " + numberText(choice.smoothing) + ", chosen on " +
               std::to_string(choice.heldOutPairs) + " held-out pairs" +
               (tried.empty() ? "" : " by log-likelihood per held-out pair" + tried));
}

int fitPairs(const FitOptions& options, const std::vector<std::string>& files,
             const TypistParameters& start) {
  std::vector<TypingPair> pairs;
  std::vector<long> firstLines;
  if (!readPairs(files, &pairs, &firstLines)) return kStatusFailure;
  double counted = pairsCounted(pairs, options.errorsOnly);
  if (counted == 0) {
    printMessage("no pairs to fit");
    return kStatusFailure;
  }
  FitSettings settings;
  settings.errorsOnly = options.errorsOnly;
  bool terminal = ::isatty(STDERR_FILENO) == 1;
  if (terminal) {
    settings.progress = [counted](int iteration, double logLikelihood) {
      showProgress(iteration, logLikelihood / counted);
    };
  }
  if (!(logLikelihoodOfPairs(start, pairs, options.errorsOnly) > -1e308)) {
    reportImpossiblePair(start, pairs, firstLines, options.errorsOnly);
    return kStatusUsage;
  }
  KeySmoothingChoice choice;
  bool learnKeys = !options.learnedKeysPath.empty();
  FitResult fit = learnKeys ? fitLearnedKeys(start, pairs, settings, &choice)
                            : fitParameters(start, pairs, settings);
  if (terminal) std::fputs("\n", stderr);
  reportFit(fit, counted, pairsCounted(pairs, false) - counted);
  if (learnKeys) {
    reportSmoothing(choice);
    fit.typist.keyboard.learned.name = fileNameToWrite(options.learnedKeysPath, "");
    int status = writeTextFile(options.learnedKeysPath, learnedKeysFileText(fit.typist.keyboard.learned));
    if (status != kStatusSuccess) return status;
  }
  return writeStandardOutputText(parametersFileText(fit.typist));
}

// Fits from the loaded parameters, with the keyboard and P_swap that the
// options set.
int fitFromStart(const FitOptions& options, const SharedOptions& shared,
                 TypistParameters start) {
  std::string layoutFolder = folderOfFile(shared.parametersPath);
  if (!options.layoutName.empty()) {
    layoutFolder.clear();
    std::string fault;
    if (!layoutByName(options.layoutName, "", &start.keyboard, &fault)) {
      printMessage(fault);
      return kStatusUsage;
    }
  }
  start.keyboard.name = layoutNameToWrite(start.keyboard.name, layoutFolder);
  if (start.keyboard.learned.on) {
    start.keyboard.learned.name =
        fileNameToWrite(start.keyboard.learned.name, folderOfFile(shared.parametersPath));
  }
  if (options.swaps && start.P_swap == 0.0) start.P_swap = kSwapStart;
  return fitPairs(options, shared.files, start);
}

class FitRun : public SubcommandRun {
 public:
  bool takeOption(ArgumentCursor& cursor, std::string* fault) override {
    return takeFitOption(cursor, &options_, fault);
  }
  int work(const SharedOptions& shared, const TypistParameters& parameters) override {
    return fitFromStart(options_, shared, parameters);
  }

 private:
  FitOptions options_;
};

std::unique_ptr<SubcommandRun> startFitRun() { return std::make_unique<FitRun>(); }

}  // namespace

const Subcommand fitSubcommand = {"fit", "the parameters that best explain typed pairs", kFitHelp,
                                  false, startFitRun};

}  // namespace typosim

