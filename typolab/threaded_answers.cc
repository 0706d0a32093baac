// The lines of the input answered on several threads and written in order.
//
// The main thread reads the lines into batches held in a ring of slots; the
// answering threads take the batches in order, answer them, and write them
// when their turn comes. After each read the main thread waits until every
// batch handed over is written, so that a message the next read prints
// about an input file follows the messages of the lines before it.
#include "typolab/threaded_answers.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "typolab/command_line.h"
#include "typolab/output.h"

namespace {

// The most lines in a batch: enough that handing over costs little beside
// answering them, few enough that the threads share a read's lines evenly.
constexpr std::size_t kBatchLines = 64;

struct AnswerBatch {
  std::vector<InputLine> lines;
  std::vector<std::string> answers;  // each line's answer, or what is wrong with it
  std::vector<bool> skipped;
  std::uint64_t sequence = 0;
};

struct AnswerPipeline {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<AnswerBatch> slots;
  std::uint64_t filled = 0;   // batches handed over by the reader
  std::uint64_t taken = 0;    // batches taken by an answering thread
  std::uint64_t written = 0;  // batches written whole: the writing turn
  bool inputDone = false;
  bool failed = false;  // standard output failed: nothing more is answered
  bool skipped = false;
  OutputBuffer output;
};

AnswerBatch& slotOf(AnswerPipeline& pipeline, std::uint64_t sequence) {
  return pipeline.slots[sequence % pipeline.slots.size()];
}

// Takes the next batch to answer; null when there is none left.
AnswerBatch* takeBatch(AnswerPipeline& pipeline) {
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  pipeline.changed.wait(lock, [&] {
    return pipeline.failed || pipeline.taken < pipeline.filled || pipeline.inputDone;
  });
  if (pipeline.failed || pipeline.taken == pipeline.filled) return nullptr;
  return &slotOf(pipeline, pipeline.taken++);
}

void answerBatch(const QuietLineAnswer& answerLine, AnswerBatch& batch) {
  std::size_t count = batch.lines.size();
  batch.answers.resize(count);
  batch.skipped.assign(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    batch.answers[i].clear();
    batch.skipped[i] = !answerLine(batch.lines[i], &batch.answers[i]);
  }
}

// Waits until batch `sequence` may write; false when the output has failed.
bool waitForTurn(AnswerPipeline& pipeline, std::uint64_t sequence) {
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  pipeline.changed.wait(lock, [&] { return pipeline.failed || pipeline.written == sequence; });
  return !pipeline.failed;
}

// Writes the batch in its turn: the answers, and each skipped line's report
// after the answers before it. Ends the turn.
void writeBatch(AnswerPipeline& pipeline, const AnswerBatch& batch) {
  OutputBuffer& output = pipeline.output;
  bool skipped = false;
  for (std::size_t i = 0; i < batch.lines.size(); ++i) {
    if (!batch.skipped[i]) {
      appendOutput(output, batch.answers[i]);
      continue;
    }
    flushOutput(output);
    reportInputLine(batch.lines[i], batch.answers[i]);
    skipped = true;
  }
  bool flushed = flushOutput(output);
  std::lock_guard<std::mutex> lock(pipeline.mutex);
  pipeline.skipped = pipeline.skipped || skipped;
  pipeline.failed = pipeline.failed || !flushed;
  ++pipeline.written;
  pipeline.changed.notify_all();
}

// An answering thread: takes batches in order, answers them, writes them in
// turn.
void answeringThread(AnswerPipeline* pipeline, const LineAnswerMaker* makeAnswerer) {
  QuietLineAnswer answerLine = (*makeAnswerer)();
  while (AnswerBatch* batch = takeBatch(*pipeline)) {
    answerBatch(answerLine, *batch);
    if (!waitForTurn(*pipeline, batch->sequence)) return;
    writeBatch(*pipeline, *batch);
  }
}

// What the reader fills: the batch after the last one handed over, or null.
struct Reader {
  AnswerPipeline* pipeline = nullptr;
  AnswerBatch* batch = nullptr;
};

// Waits for a free slot and starts filling it; false when the output failed.
bool startBatch(Reader& reader) {
  AnswerPipeline& pipeline = *reader.pipeline;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  pipeline.changed.wait(lock, [&] {
    return pipeline.failed || pipeline.filled - pipeline.written < pipeline.slots.size();
  });
  if (pipeline.failed) return false;
  reader.batch = &slotOf(pipeline, pipeline.filled);
  reader.batch->lines.clear();
  reader.batch->sequence = pipeline.filled;
  return true;
}

// Hands the batch being filled, if any, to the answering threads.
void handOver(Reader& reader) {
  if (reader.batch == nullptr) return;
  std::lock_guard<std::mutex> lock(reader.pipeline->mutex);
  ++reader.pipeline->filled;
  reader.pipeline->changed.notify_all();
  reader.batch = nullptr;
}

// Adds a line to the batch being filled, handing it over once full. Drops
// the line once the output has failed.
void addLine(Reader& reader, const InputLine& line) {
  if (reader.batch == nullptr && !startBatch(reader)) return;
  reader.batch->lines.push_back(line);
  if (reader.batch->lines.size() == kBatchLines) handOver(reader);
}

// Hands over what is read and waits until it is all written; false when
// the output has failed.
bool finishRead(Reader& reader) {
  handOver(reader);
  AnswerPipeline& pipeline = *reader.pipeline;
  std::unique_lock<std::mutex> lock(pipeline.mutex);
  pipeline.changed.wait(lock,
                        [&] { return pipeline.failed || pipeline.written == pipeline.filled; });
  return !pipeline.failed;
}

void endInput(AnswerPipeline& pipeline) {
  std::lock_guard<std::mutex> lock(pipeline.mutex);
  pipeline.inputDone = true;
  pipeline.changed.notify_all();
}

}  // namespace

int answerEachInputLineOnThreads(const std::vector<std::string>& names, int threads,
                                 const LineAnswerMaker& makeAnswerer) {
  threads = std::max(1, threads);
  AnswerPipeline pipeline;
  pipeline.output.fd = STDOUT_FILENO;
  pipeline.slots.resize(2 * static_cast<std::size_t>(threads) + 2);
  std::vector<std::thread> answerers;
  for (int i = 0; i < threads; ++i) {
    answerers.emplace_back(answeringThread, &pipeline, &makeAnswerer);
  }
  Reader reader;
  reader.pipeline = &pipeline;
  bool readAll = forEachInputLine(
      names, [&reader](const InputLine& line) { addLine(reader, line); },
      [&reader]() { return finishRead(reader); });
  handOver(reader);
  endInput(pipeline);
  for (std::thread& answerer : answerers) answerer.join();
  int status = finishStandardOutput(pipeline.output);
  if (status != kStatusSuccess) return status;
  return !readAll || pipeline.skipped ? kStatusFailure : kStatusSuccess;
}
