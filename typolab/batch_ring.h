// The order of batches that one reader hands to several worker threads and
// that the workers write back in turn: a ring of slots, reused once the
// batch in them is written, so a few batches are held however long the
// input.
#ifndef TYPOSIM_TYPOLAB_BATCH_RING_H_
#define TYPOSIM_TYPOLAB_BATCH_RING_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>

#include "typolab/mutex.h"
#include "typolab/thread_annotations.h"

namespace typosim {

// Batch number s lives in slot s modulo the number of slots. The ring keeps
// only the counts; the slots are the pipeline's. A slot belongs to the
// reader from waitForFreeSlot to handOver, then to the worker that takes
// its batch until endTurn; the worker whose turn it is (from waitForTurn
// returning true to endTurn) is the only one writing.
class BatchRing {
 public:
  // REQUIRES: slots >= 1.
  explicit BatchRing(std::size_t slots) : slots_(slots) {}
  BatchRing(const BatchRing&) = delete;
  BatchRing& operator=(const BatchRing&) = delete;

  // The reader's side. Waits until the slot of the next batch is free and
  // sets *sequence to that batch's number; false once the ring has failed.
  bool waitForFreeSlot(std::uint64_t* sequence) EXCLUDES(mutex_);
  // Hands the batch being filled over to the workers.
  void handOver() EXCLUDES(mutex_);
  // Waits until every batch handed over is written; false once failed.
  bool waitUntilWritten() EXCLUDES(mutex_);
  // No batch comes after those handed over.
  void endInput() EXCLUDES(mutex_);

  // The workers' side. Takes the next batch: sets *sequence to its number;
  // false when none is left or the ring has failed.
  bool take(std::uint64_t* sequence) EXCLUDES(mutex_);
  // Waits until batch `sequence` may write; false once the ring has failed.
  bool waitForTurn(std::uint64_t sequence) EXCLUDES(mutex_);
  // Ends the writing turn of the batch whose turn it is.
  void endTurn() EXCLUDES(mutex_);

  // Stops everyone: waits end, and nothing more is taken or written.
  void fail() EXCLUDES(mutex_);
  // Whether fail() was called.
  bool failed() EXCLUDES(mutex_);

 private:
  Mutex mutex_;
  std::condition_variable changed_;  // notified whenever a count or a flag changes
  const std::size_t slots_;
  std::uint64_t filled_ GUARDED_BY(mutex_) = 0;   // batches handed over by the reader
  std::uint64_t taken_ GUARDED_BY(mutex_) = 0;    // batches taken by a worker
  std::uint64_t written_ GUARDED_BY(mutex_) = 0;  // batches written whole: the writing turn
  bool inputDone_ GUARDED_BY(mutex_) = false;
  bool failed_ GUARDED_BY(mutex_) = false;  // nothing more is read, taken or written
};

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_BATCH_RING_H_
