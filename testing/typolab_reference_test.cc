// typolab gives, byte for byte, what it gave before: at its default
// keyboard and without swaps, what it gave before the keyboard layouts and
// transpositions came; typing with swaps, dropped doubles and inserted keys
// on QWERTY, and text of every kind of byte and run (capitals, runs too long
// to type, kept tokens, a word rate, a last line without its newline), what
// it gave before its tables were shared and its lines scanned in one pass.
// Each run below is compared with its recorded output in
// testing/data/reference.
// Setting TYPOLAB_RECORD_REFERENCES=1 writes the recordings afresh instead
// (only ever from a build whose outputs are known good).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/filter_run.h"
#include "testing/temp_folder.h"

namespace typosim {

namespace {

const std::string folder = TYPOLAB_REFERENCE_FOLDER;

// One recorded run: its arguments ("@" stands for the data folder), the
// data file on standard input, and whether it writes a trace.
struct ReferenceRun {
  const char* name;
  std::vector<std::string> args;
  const char* input;
  bool trace;
};

const ReferenceRun referenceRuns[] = {
    {"type_seed1", {"type", "--seed", "1"}, "article.txt", false},
    {"type_seed2", {"type", "--seed", "2"}, "lines.txt", false},
    {"type_parameters",
     {"type", "--seed", "7", "--parameters", "@careful.parameters"},
     "article.txt",
     false},
    {"type_copies", {"type", "--seed", "3", "--copies", "3"}, "lines.txt", false},
    {"type_trace", {"type", "--seed", "5"}, "lines.txt", true},
    {"type_sloppy",
     {"type", "--seed", "11", "--parameters", "@sloppy.parameters"},
     "article.txt",
     false},
    {"type_mixed", {"type", "--seed", "13", "--word-rate", "0.7"}, "mixed.txt", true},
    {"type_mixed_sloppy",
     {"type", "--seed", "17", "--parameters", "@sloppy.parameters"},
     "mixed.txt",
     true},
    {"score", {"score"}, "pairs.tsv", false},
    {"score_parameters", {"score", "--parameters", "@careful.parameters"}, "pairs.tsv", false},
    {"fit", {"fit"}, "pairs.tsv", false},
    {"fit_errors_only", {"fit", "--errors-only"}, "pairs.tsv", false},
    {"correct", {"correct", "--lexicon", "@lexicon.txt", "--top", "3"}, "typed.txt", false},
    {"correct_parameters",
     {"correct", "--lexicon", "@lexicon.txt", "--parameters", "@careful.parameters"},
     "typed.txt",
     false},
};

std::vector<std::string> argumentsOf(const ReferenceRun& run, const std::string& tracePath) {
  std::vector<std::string> args;
  for (const std::string& arg : run.args)
    args.push_back(arg[0] == '@' ? folder + "/" + arg.substr(1) : arg);
  if (run.trace) {
    args.push_back("--trace");
    args.push_back(tracePath);
  }
  return args;
}

// The recorded streams of one run: standard output, standard error, and
// the trace when there is one.
struct Recording {
  std::string output;
  std::string errors;
  std::string trace;
};

std::string recordingPath(const ReferenceRun& run, const char* stream) {
  return folder + "/" + run.name + "." + stream;
}

void writeRecording(const ReferenceRun& run, const Recording& recording) {
  ASSERT_TRUE(writeFile(recordingPath(run, "out"), recording.output));
  ASSERT_TRUE(writeFile(recordingPath(run, "err"), recording.errors));
  if (run.trace) {
    ASSERT_TRUE(writeFile(recordingPath(run, "trace"), recording.trace));
  }
}

TEST(TypolabReferenceTest, DefaultsGiveTheRecordedBytes) {
  bool record = std::getenv("TYPOLAB_RECORD_REFERENCES") != nullptr;
  for (const ReferenceRun& run : referenceRuns) {
    SCOPED_TRACE(run.name);
    TempFolder temp;
    FilterStreams streams;
    streams.inputPath = folder + "/" + run.input;
    FilterResult result =
        runFilter(TYPOLAB_BINARY, argumentsOf(run, temp.file("trace.jsonl")), streams);
    ASSERT_TRUE(result.exited && result.status == 0) << result.describe();
    Recording recording = {result.output, result.errors,
                           run.trace ? readFile(temp.file("trace.jsonl")) : ""};
    if (record) {
      writeRecording(run, recording);
      continue;
    }
    EXPECT_EQ(recording.output, readFile(recordingPath(run, "out")));
    EXPECT_EQ(recording.errors, readFile(recordingPath(run, "err")));
    if (run.trace) {
      EXPECT_EQ(recording.trace, readFile(recordingPath(run, "trace")));
    }
  }
}

}  // namespace

}  // namespace typosim
