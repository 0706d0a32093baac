// typolab score: the log-probability of each typing and its alignment.
#include "typolab/score_command.h"

#include <memory>
#include <string>
#include <vector>

#include "typolab/line_answers.h"
#include "typolab/line_input.h"
#include "typolab/number_text.h"
#include "typolab/output.h"
#include "typolab/pair_lines.h"
#include "typolab/pair_score.h"
#include "typolab/subcommand.h"

namespace typosim {

namespace {

// Turns each input pair into one tab-separated line of scores. The descriptor at the end gives
// runSubcommand a fresh run object, whose work passes the files and a maker of answerers to
// answerEachInputLine. An answerer parses a line, scores the pair against tables it set up once,
// and gives back either the finished output line or a message. Faults travel up as strings, empty
// for success, and become true or false only at the answerer.
const char* const kScoreHelp =
    "Usage: typolab score [OPTION]... [PAIRS]...\n"
    "Reads lines 'wanted<TAB>typed' from the PAIRS files (one after another;\n"
    "standard input when there is none, or for -) and writes to standard output\n"
    "one line for each, its fields separated by tabs:\n"
    "\n"
    "  wanted  typed  ln-model  ln-realised  alignment\n"
    "\n"
    "the two words folded to lower case; the natural logarithm of the\n"
    "probability that a typist who wants the first types exactly the second,\n"
    "with the model's tables and with the tables the sampler realises (-inf for\n"
    "a typing the model never gives), 17 significant digits; and the most likely\n"
    "alignment in the model's tables: for each typed character, the position\n"
    "(from 0) of the wanted letter it was an attempt at, separated by commas, or\n"
    "- when there is none; with P_swap above 0, two letters typed the other way\n"
    "round show as a step back ('the' typed 'teh': 0,2,1); with P_undouble above\n"
    "0, a doubled letter typed once shows as '=' and the position of its second\n"
    "letter where the move that dropped it stands ('coffee' typed 'cofe':\n"
    "0,1,2,=3,4,=5), when the drop outweighs a plain skip over that letter; with\n"
    "P_insert above 0, a key typed between letters without moving on shows as the\n"
    "position it stayed on and a plus ('the' typed 'thre' by a careful typist on\n"
    "QWERTY: 0,1,1+,2). Only the letters a-z\n"
    "are ever typed; a wanted word's other characters (a NUL byte too) are\n"
    "typed by the keyboard model's rules for any code (whose chances can\n"
    "overflow: such a line is reported).\n"
    "\n"
    "  --parameters FILE    the model's parameters, in the format of formats.md\n"
    "                       (see 'typolab type --help'); default: the\n"
    "                       program's defaults\n"
    "  --help               show this help and exit\n"
    "  --                   end the options: every argument after it is a file,\n"
    "                       even one beginning with '-' (before it, options may\n"
    "                       stand before or after the files)\n"
    "\n"
    "A line that is not two words of 1 to 99 characters separated by one tab is\n"
    "reported on standard error ('typolab: input line N: ...') and skipped.\n"
    "\n"
    "Exit status: 0 on success, 1 when an input or output failed or a line was\n"
    "skipped, 2 for a wrong command line or parameters file.\n";

// The output line of one pair into *line; an empty string, or what is wrong.
std::string scoreLine(ScoreTables& tables, const std::string& wanted, const std::string& typed,
                      std::string* line) {
  PairScore score;
  std::string fault = scorePair(tables, wanted, typed, &score);
  // Leaves before *line is touched, so a pair that cannot be scored adds no partial output.
  if (!fault.empty()) return fault;
  *line = wanted + "\t" + typed + "\t" + numberText(score.modelLog) + "\t" +
          numberText(score.realisedLog) + "\t" + alignmentText(score.path) + "\n";
  return "";
}

// The answerer of pairs, with tables of its own.
LineAnswer scoreAnswerer(const TypistParameters& parameters) {
  // Set up once and used again for each line. The lambda holds the tables by shared pointer, so
  // they outlive this function, and copies of the lambda work on the same set.
  auto tables = std::make_shared<ScoreTables>();
  startScoreTables(parameters, tables.get());
  return [tables](const InputLine& line, std::string* answer) {
    std::string wanted, typed;
    // A line marked too long is reported without parsing its text.
    std::string fault =
        line.tooLong ? tooLongLine() : parsePairLine(line.text, false, &wanted, &typed);
    // Runs only for a parsed pair; afterwards fault holds the first thing that went wrong, in
    // parsing or in scoring.
    if (fault.empty()) fault = scoreLine(*tables, wanted, typed, answer);
    if (fault.empty()) return true;
    *answer = fault;
    // The answer string now holds a message instead of output, and only this result tells the two
    // apart.
    return false;
  };
}

// Scores on the calling thread: score has no --threads.
int scorePairs(const SharedOptions& options, const TypistParameters& parameters) {
  // options.threads is left unused on purpose: without --threads, runSubcommand still fills it
  // with the default thread count, so on 8 cores it would be 8 here. The lambda refers to
  // parameters, which runSubcommand keeps alive until work returns.
  return answerEachInputLine(options.files, 0, [&]() { return scoreAnswerer(parameters); });
}

// score has no options of its own.
class ScoreRun : public SubcommandRun {
 public:
  // Reached only after the shared options were tried, so false here means that nobody knows the
  // option.
  bool takeOption(ArgumentCursor&, std::string*) override { return false; }
  int work(const SharedOptions& shared, const TypistParameters& parameters) override {
    return scorePairs(shared, parameters);
  }
};

std::unique_ptr<SubcommandRun> startScoreRun() { return std::make_unique<ScoreRun>(); }

}  // namespace

// The flags are takesThreads, then takesParameters: the shared steps read --parameters for score
// but leave --threads unknown.
const Subcommand scoreSubcommand = {"score",    "how likely the model finds each typing of a word",
                                    kScoreHelp, false,
                                    true,       startScoreRun};

}  // namespace typosim
