// typolab fit: maximum-likelihood estimates of the model's parameters.
#include "typolab/fit_command.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "models/keyboard_layout.h"
#include "models/parameter_fitting.h"
#include "typolab/exit_status.h"
#include "typolab/layout_file.h"
#include "typolab/line_input.h"
#include "typolab/number_text.h"
#include "typolab/output.h"
#include "typolab/pair_fit.h"
#include "typolab/parameters_file.h"
#include "typolab/subcommand.h"
#include "typolab/task_threads.h"

namespace typosim {

namespace {

// Estimates the model's parameters from typed pairs and prints them in the format that other runs
// can load. FitRun collects the options into a FitRequest, fitFromStart settles the start
// parameters, and fitInput reads all pairs, runs fitPairs and reports the result. Messages and
// progress go to standard error, so standard output carries the parameters alone. They are written
// last, after every step that can fail, so a failed fit leaves no partial parameters there.
const char* const kFitHelp =
    "Usage: typolab fit [OPTION]... [PAIRS]... > FILE\n"
    "Reads lines 'wanted<TAB>typed' from the PAIRS files (one after another;\n"
    "standard input when there is none, or for -), both words of the letters\n"
    "a-z (capitals are folded to lower case), and writes to standard output the\n"
    "maximum-likelihood estimates of P_hit, deg_kb, P_moveOn and deg_sp, with\n"
    "P_miss = 1 - P_hit and P_repeat = 1 - P_moveOn, all six in the parameters\n"
    "format that 'typolab type --parameters' reads (17 significant digits),\n"
    "then P_swap and P_undouble when above 0 (fitted or as the start gives\n"
    "them), the lines of the inserted keys when they are not the defaults\n"
    "(fitted or as the start gives them), and the layout line when the\n"
    "keyboard is not the ring.\n"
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
    "  --undouble           fit P_undouble too (the share of moves into the\n"
    "                       second letter of a doubled pair that drop it), from\n"
    "                       0.01 when the start has none; without it P_undouble\n"
    "                       stays as the start gives it\n"
    "  --insertions         fit the inserted keys too: P_insert (from 0.01 when\n"
    "                       the start has none), the weights of insert_next,\n"
    "                       insert_near and insert_table, and insert_keys (the\n"
    "                       keys counted plus one each, so none is impossible);\n"
    "                       without it they stay as the start gives them\n"
    "  --learned-keys FILE  learn the keyboard's rows for the letters a-z (the\n"
    "                       chance that each letter types each key) instead of\n"
    "                       P_hit and deg_kb, smoothed toward the start's\n"
    "                       keyboard with a weight chosen on every fifth pair\n"
    "                       held out; write them to FILE (see formats.md) and\n"
    "                       'confusions = FILE' after the other lines\n"
    "  --threads N          run the fits of --learned-keys that do not wait for\n"
    "                       each other on up to N threads (default: the number\n"
    "                       of cores); the output is the same for any N\n"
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

// Takes one option of fit at the cursor (see OptionTaker).
bool takeFitOption(ArgumentCursor& cursor, FitRequest* options, std::string* fault) {
  // Each flag just records the wish; settleFitStart and fitSettingsOf later turn the request into
  // start parameters and settings, so the flags may come in any order.
  if (takeFlag(cursor, "--errors-only")) {
    options->errorsOnly = true;
    return true;
  }
  if (takeFlag(cursor, "--swaps")) {
    options->swaps = true;
    return true;
  }
  if (takeFlag(cursor, "--undouble")) {
    options->undouble = true;
    return true;
  }
  if (takeFlag(cursor, "--insertions")) {
    options->insertions = true;
    return true;
  }
  return takeTextOption(cursor, "--layout", &options->layoutName, fault) ||
         takeTextOption(cursor, "--learned-keys", &options->learnedKeysPath, fault);
}

// Rewrites the progress line on a terminal.
void showProgress(int iteration, double perPair) {
  // The '\r' goes back to the start of the line so that each report overwrites the one before, and
  // the spaces at the end cover what a slightly longer number left behind.
  std::fprintf(stderr, "\r%s: iteration %d, log-likelihood per pair %s   ", programName, iteration,
               numberText(perPair).c_str());
  // The line has no '\n' yet, so it is flushed to show at once.
  std::fflush(stderr);
}

// `counted` is the number of pairs the likelihood was summed over, and turns the totals into
// values per pair: -500 over 100 pairs prints as -5. `leftOut` can be above 0 under --errors-only
// alone, as the message says.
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

// The pairs of the input; false after reporting every line that is not a
// pair or an input that failed.
bool readPairs(const std::vector<std::string>& files, std::vector<TypingPair>* pairs,
               std::vector<long>* firstLines) {
  FitPairs collected;
  bool faulty = false;
  bool readAll = forEachInputLine(
      files,
      [&](const InputLine& line) {
        // A line that was cut for its length is not offered to `collected`, since its remaining
        // part could look like a valid pair.
        std::string fault = line.tooLong ? tooLongLine() : collected.add(line.text, line.number);
        if (!fault.empty()) {
          reportInputLine(line, fault);
          // Reading goes on after a fault so that one run reports every wrong line; the flag makes
          // the whole input fail at the end.
          faulty = true;
        }
      },
      nullptr);
  // Done even after a fault, when the pairs are incomplete; the caller must then ignore them, as
  // fitInput does by returning.
  collected.collect(pairs, firstLines);
  return !faulty && readAll;
}

void reportSmoothing(const KeySmoothingChoice& choice) {
  std::string tried;
  for (size_t i = 0; i < choice.heldOutLogLikelihoods.size(); ++i) {
    // The two lists run in parallel: likelihood i belongs to smoothing weight i. Two entries give
    // text of the form " (W1: L1, W2: L2)", with the bracket opened at i = 0 and closed after the
    // loop.
    tried += (i == 0 ? " (" : ", ") + numberText(learnedKeySmoothings[i]) + ": " +
             numberText(choice.heldOutLogLikelihoods[i]);
  }
  if (!tried.empty()) tried += ")";
  // When no likelihoods were recorded, `tried` is empty and the message ends after the count of
  // held-out pairs.
  printMessage("learned keys smoothed with weight " + numberText(choice.smoothing) +
               ", chosen on " + std::to_string(choice.heldOutPairs) + " held-out pairs" +
               (tried.empty() ? "" : " by log-likelihood per held-out pair" + tried));
}

// Writes the learned rows of `fit` to the file the request names, and names
// it in the parameters by absolute path.
int writeLearnedKeys(const FitRequest& request, FitResult* fit) {
  // learnedKeysToWrite gets a pointer to the fitted parameters because it also records the file's
  // path in them. This must therefore run before the parameters are turned into text.
  return writeTextFile(request.learnedKeysPath,
                       learnedKeysToWrite(request.learnedKeysPath, &fit->typist));
}

int fitInput(const FitRequest& request, const SharedOptions& shared,
             const TypistParameters& start) {
  std::vector<TypingPair> pairs;
  std::vector<long> firstLines;
  // All input is read before the fit begins, and one wrong line stops the run, so no estimate
  // rests on part of the data.
  if (!readPairs(shared.files, &pairs, &firstLines)) return kStatusFailure;
  double counted = pairsCounted(pairs, request.errorsOnly);
  FitSettings settings = fitSettingsOf(request);
  settings.runTogether = taskRunnerOnThreads(shared.threads);
  // Requiring counted > 0 also keeps the progress callback from dividing by zero.
  bool terminal = ::isatty(STDERR_FILENO) == 1 && counted > 0;
  if (terminal) {
    // `counted` is captured by value, so the callback does not depend on this function's
    // variables.
    settings.progress = [counted](int iteration, double logLikelihood) {
      showProgress(iteration, logLikelihood / counted);
    };
  }
  FitResult fit;
  std::string fault;
  KeySmoothingChoice choice;
  int status = fitPairs(start, pairs, firstLines, settings, &fit, &fault, &choice);
  // Ends the progress line, on failure too, so that the next message starts on a line of its own.
  if (terminal) std::fputs("\n", stderr);
  if (status != kStatusSuccess) {
    printMessage(fault);
    return status;
  }
  // The pairs left out are all pairs less those counted: of 100 pairs with 20 typed right,
  // --errors-only counts 80 and leaves out 20. Without the option both counts are the same and the
  // difference is 0.
  reportFit(fit, counted, pairsCounted(pairs, false) - counted);
  if (settings.learnKeys) {
    reportSmoothing(choice);
    status = writeLearnedKeys(request, &fit);
    // The keys file is written before the parameters that name it, so a failure here keeps
    // standard output from pointing to a file that was not written.
    if (status != kStatusSuccess) return status;
  }
  return writeStandardOutputText(parametersFileText(fit.typist));
}

// Fits from the loaded parameters, with the keyboard, P_swap and P_undouble
// that the options set.
int fitFromStart(const FitRequest& request, const SharedOptions& shared, TypistParameters start) {
  std::string fault;
  // Settled before any pair is read, so a wrong start is reported without waiting for standard
  // input. `start` is this function's own copy, which the call changes in place.
  if (!settleFitStart(request, folderOfFile(shared.parametersPath), &start, &fault)) {
    printMessage(fault);
    return kStatusUsage;
  }
  return fitInput(request, shared, start);
}

// Keeps the request between the taking of options and the work. It has no optionsFault of its own,
// so what SubcommandRun answers there applies.
class FitRun : public SubcommandRun {
 public:
  bool takeOption(ArgumentCursor& cursor, std::string* fault) override {
    return takeFitOption(cursor, &options_, fault);
  }
  int work(const SharedOptions& shared, const TypistParameters& parameters) override {
    return fitFromStart(options_, shared, parameters);
  }

 private:
  FitRequest options_;
};

std::unique_ptr<SubcommandRun> startFitRun() { return std::make_unique<FitRun>(); }

}  // namespace

const Subcommand fitSubcommand = {
    "fit", "the parameters that best explain typed pairs", kFitHelp, true, true, startFitRun};

}  // namespace typosim
