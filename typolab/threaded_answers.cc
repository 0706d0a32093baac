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
#include <cstdint>
#include <system_error>
#include <thread>

#include "typolab/batch_ring.h"
#include "typolab/exit_status.h"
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
  BatchRing ring;  // fails when standard output does: nothing more is answered
  std::vector<AnswerBatch> slots;
  bool skipped = false;  // set by the writers, one turn at a time
  OutputBuffer output;
};

AnswerBatch& slotOf(AnswerPipeline& pipeline, std::uint64_t sequence) {
  return pipeline.slots[sequence % pipeline.slots.size()];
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

// Writes the batch in its turn: the answers, and each skipped line's report
// after the answers before it. Ends the turn.
void writeBatch(AnswerPipeline& pipeline, const AnswerBatch& batch) {
  OutputBuffer& output = pipeline.output;
  for (std::size_t i = 0; i < batch.lines.size(); ++i) {
    if (!batch.skipped[i]) {
      appendOutput(output, batch.answers[i]);
      continue;
    }
    flushOutput(output);
    reportInputLine(batch.lines[i], batch.answers[i]);
    pipeline.skipped = true;
  }
  if (!flushOutput(output)) failBatchRing(pipeline.ring);
  endTurn(pipeline.ring);
}

// An answering thread: takes batches in order, answers them, writes them in
// turn.
void answeringThread(AnswerPipeline* pipeline, const LineAnswerMaker* makeAnswerer) {
  QuietLineAnswer answerLine = (*makeAnswerer)();
  std::uint64_t sequence = 0;
  while (takeBatch(pipeline->ring, &sequence)) {
    AnswerBatch& batch = slotOf(*pipeline, sequence);
    answerBatch(answerLine, batch);
    if (!waitForTurn(pipeline->ring, sequence)) return;
    writeBatch(*pipeline, batch);
  }
}

// What the reader fills: the batch after the last one handed over, or null.
struct Reader {
  AnswerPipeline* pipeline = nullptr;
  AnswerBatch* batch = nullptr;
};

// Waits for a free slot and starts filling it; false when the output failed.
bool startBatch(Reader& reader) {
  std::uint64_t sequence = 0;
  if (!waitForFreeSlot(reader.pipeline->ring, &sequence)) return false;
  reader.batch = &slotOf(*reader.pipeline, sequence);
  reader.batch->lines.clear();
  reader.batch->sequence = sequence;
  return true;
}

// Hands the batch being filled, if any, to the answering threads.
void handOver(Reader& reader) {
  if (reader.batch == nullptr) return;
  handOverBatch(reader.pipeline->ring);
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
  return waitUntilWritten(reader.pipeline->ring);
}

}  // namespace

int answerEachInputLineOnThreads(const std::vector<std::string>& names, int threads,
                                 const LineAnswerMaker& makeAnswerer) {
  threads = std::max(1, threads);
  AnswerPipeline pipeline;
  pipeline.output.fd = STDOUT_FILENO;
  pipeline.slots.resize(2 * static_cast<std::size_t>(threads) + 2);
  pipeline.ring.slots = pipeline.slots.size();
  std::vector<std::thread> answerers;
  // Fewer threads write the same; none is a failure.
  for (int i = 0; i < threads; ++i) {
    try {
      answerers.emplace_back(answeringThread, &pipeline, &makeAnswerer);
    } catch (const std::system_error& error) {
      if (!answerers.empty()) break;
      printSystemError("cannot start a thread", error.code().value());
      return kStatusFailure;
    }
  }
  Reader reader;
  reader.pipeline = &pipeline;
  bool readAll = forEachInputLine(
      names, [&reader](const InputLine& line) { addLine(reader, line); },
      [&reader]() { return finishRead(reader); });
  handOver(reader);
  endBatchInput(pipeline.ring);
  for (std::thread& answerer : answerers) answerer.join();
  int status = finishStandardOutput(pipeline.output);
  if (status != kStatusSuccess) return status;
  return !readAll || pipeline.skipped ? kStatusFailure : kStatusSuccess;
}
