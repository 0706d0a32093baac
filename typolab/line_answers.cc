// The lines of the input answered on one thread or several and written in
// order.
//
// The main thread reads the lines into batches held in a ring of slots; the
// answering threads take the batches in order, answer them, and write them
// when their turn comes. After each read the main thread waits until every
// batch handed over is written, so that a message the next read prints
// about an input file follows the messages of the lines before it.
#include "typolab/line_answers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

#include "typolab/batch_ring.h"
#include "typolab/exit_status.h"
#include "typolab/output.h"

namespace typosim {

namespace {

// The most lines in a batch: enough that handing over costs little beside
// answering them, few enough that the threads share a read's lines evenly.
constexpr std::size_t kBatchLines = 64;

struct AnswerBatch {
  std::vector<InputLine> lines;  // the first `count` are the batch's; the rest keep their room
  std::size_t count = 0;
  std::vector<std::string> answers;  // each line's answer, or what is wrong with it
  std::vector<bool> skipped;
  std::uint64_t sequence = 0;
};

// What the reader and the answerers share. The ring guards itself; the
// slots pass between threads as the ring says; `skipped` and `output` belong
// to the writing turn (and to the calling thread once the answerers have
// ended).
struct AnswerPipeline {
  explicit AnswerPipeline(std::size_t slotCount) : ring(slotCount), slots(slotCount) {}

  BatchRing ring;  // fails when standard output does: nothing more is answered
  std::vector<AnswerBatch> slots;
  bool skipped = false;
  OutputBuffer output;
};

AnswerBatch& slotOf(AnswerPipeline& pipeline, std::uint64_t sequence) {
  return pipeline.slots[sequence % pipeline.slots.size()];
}

void answerBatch(const LineAnswer& answerLine, AnswerBatch& batch) {
  std::size_t count = batch.count;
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
  for (std::size_t i = 0; i < batch.count; ++i) {
    if (!batch.skipped[i]) {
      appendOutput(output, batch.answers[i]);
      continue;
    }
    flushOutput(output);
    reportInputLine(batch.lines[i], batch.answers[i]);
    pipeline.skipped = true;
  }
  if (!flushOutput(output)) pipeline.ring.fail();
  pipeline.ring.endTurn();
}

// Takes the next batch, answers it and writes it in its turn; false when no
// batch is left or the output has failed.
bool serveBatch(AnswerPipeline& pipeline, const LineAnswer& answerLine) {
  std::uint64_t sequence = 0;
  if (!pipeline.ring.take(&sequence)) return false;
  AnswerBatch& batch = slotOf(pipeline, sequence);
  answerBatch(answerLine, batch);
  if (!pipeline.ring.waitForTurn(sequence)) return false;
  writeBatch(pipeline, batch);
  return true;
}

// An answering thread: serves batches until none is left.
void answeringThread(AnswerPipeline* pipeline, const LineAnswerMaker* makeAnswerer) {
  LineAnswer answerLine = (*makeAnswerer)();
  while (serveBatch(*pipeline, answerLine)) {
  }
}

// What the reader fills: the batch after the last one handed over, or null.
// With no answering threads the reader serves each batch it hands over.
struct Reader {
  AnswerPipeline* pipeline = nullptr;
  AnswerBatch* batch = nullptr;
  const LineAnswer* answerLine = nullptr;  // the reader's own, when it answers
};

// Waits for a free slot and starts filling it; false when the output failed.
bool startBatch(Reader& reader) {
  std::uint64_t sequence = 0;
  if (!reader.pipeline->ring.waitForFreeSlot(&sequence)) return false;
  reader.batch = &slotOf(*reader.pipeline, sequence);
  reader.batch->count = 0;
  reader.batch->sequence = sequence;
  return true;
}

// Hands the batch being filled, if any, to the answering threads, or serves
// it on the reader's thread.
void handOver(Reader& reader) {
  if (reader.batch == nullptr) return;
  reader.pipeline->ring.handOver();
  reader.batch = nullptr;
  if (reader.answerLine != nullptr) serveBatch(*reader.pipeline, *reader.answerLine);
}

// Adds a line to the batch being filled, handing it over once full. Drops
// the line once the output has failed.
void addLine(Reader& reader, const InputLine& line) {
  if (reader.batch == nullptr && !startBatch(reader)) return;
  AnswerBatch& batch = *reader.batch;
  if (batch.count == batch.lines.size()) batch.lines.push_back(line);
  InputLine& kept = batch.lines[batch.count++];
  kept.text.assign(line.text);
  kept.number = line.number;
  kept.tooLong = line.tooLong;
  if (batch.count == kBatchLines) handOver(reader);
}

// Hands over what is read and waits until it is all written; false when
// the output has failed.
bool finishRead(Reader& reader) {
  handOver(reader);
  return reader.pipeline->ring.waitUntilWritten();
}

// Starts `threads` answering threads, or fewer when no more can start; false
// after reporting that none could.
bool startAnswerers(AnswerPipeline& pipeline, int threads, const LineAnswerMaker& makeAnswerer,
                    std::vector<std::thread>* answerers) {
  for (int i = 0; i < threads; ++i) {
    try {
      answerers->emplace_back(answeringThread, &pipeline, &makeAnswerer);
    } catch (const std::system_error& error) {
      if (!answerers->empty()) break;
      printSystemError("cannot start a thread", error.code().value());
      return false;
    }
  }
  return true;
}

}  // namespace

int answerEachInputLine(const std::vector<std::string>& names, int threads,
                        const LineAnswerMaker& makeAnswerer) {
  threads = std::max(0, threads);
  AnswerPipeline pipeline(2 * static_cast<std::size_t>(threads) + 2);
  pipeline.output.fd = STDOUT_FILENO;
  std::vector<std::thread> answerers;
  if (!startAnswerers(pipeline, threads, makeAnswerer, &answerers)) return kStatusFailure;
  LineAnswer ownAnswer;
  Reader reader;
  reader.pipeline = &pipeline;
  if (threads == 0) {
    ownAnswer = makeAnswerer();
    reader.answerLine = &ownAnswer;
  }
  bool readAll = forEachInputLine(
      names, [&reader](const InputLine& line) { addLine(reader, line); },
      [&reader]() { return finishRead(reader); });
  handOver(reader);
  pipeline.ring.endInput();
  for (std::thread& answerer : answerers) answerer.join();
  int status = finishStandardOutput(pipeline.output);
  if (status != kStatusSuccess) return status;
  return !readAll || pipeline.skipped ? kStatusFailure : kStatusSuccess;
}

}  // namespace typosim
