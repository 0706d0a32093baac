// The order of batches that one reader hands to several worker threads and
// that the workers write back in turn: a ring of slots, reused once the
// batch in them is written, so a few batches are held however long the
// input.
#ifndef TYPOSIM_TYPOLAB_BATCH_RING_H_
#define TYPOSIM_TYPOLAB_BATCH_RING_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

// Batch number s lives in slot s modulo `slots`. The mutex and the
// condition also guard whatever else the pipeline's threads share.
struct BatchRing {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t slots = 1;
  std::uint64_t filled = 0;   // batches handed over by the reader
  std::uint64_t taken = 0;    // batches taken by a worker
  std::uint64_t written = 0;  // batches written whole: the writing turn
  bool inputDone = false;
  bool failed = false;  // nothing more is read, taken or written
};

// The reader's side. Waits until the slot of the next batch is free and
// sets *sequence to that batch's number; false once the ring has failed.
bool waitForFreeSlot(BatchRing& ring, std::uint64_t* sequence);
// Hands the batch being filled over to the workers.
void handOverBatch(BatchRing& ring);
// Waits until every batch handed over is written; false once failed.
bool waitUntilWritten(BatchRing& ring);
// No batch comes after those handed over.
void endBatchInput(BatchRing& ring);

// The workers' side. Takes the next batch: sets *sequence to its number;
// false when none is left or the ring has failed.
bool takeBatch(BatchRing& ring, std::uint64_t* sequence);
// Waits until batch `sequence` may write; false once the ring has failed.
bool waitForTurn(BatchRing& ring, std::uint64_t sequence);
// Ends the writing turn of the batch whose turn it is.
void endTurn(BatchRing& ring);

// Stops everyone: waits end, and nothing more is taken or written.
void failBatchRing(BatchRing& ring);

#endif  // TYPOSIM_TYPOLAB_BATCH_RING_H_
