// The ring of batches between one reader and several workers.
#include "typolab/batch_ring.h"

bool waitForFreeSlot(BatchRing& ring, std::uint64_t* sequence) {
  std::unique_lock<std::mutex> lock(ring.mutex);
  ring.changed.wait(lock, [&] { return ring.failed || ring.filled - ring.written < ring.slots; });
  *sequence = ring.filled;
  return !ring.failed;
}

void handOverBatch(BatchRing& ring) {
  std::lock_guard<std::mutex> lock(ring.mutex);
  ++ring.filled;
  ring.changed.notify_all();
}

bool waitUntilWritten(BatchRing& ring) {
  std::unique_lock<std::mutex> lock(ring.mutex);
  ring.changed.wait(lock, [&] { return ring.failed || ring.written == ring.filled; });
  return !ring.failed;
}

void endBatchInput(BatchRing& ring) {
  std::lock_guard<std::mutex> lock(ring.mutex);
  ring.inputDone = true;
  ring.changed.notify_all();
}

bool takeBatch(BatchRing& ring, std::uint64_t* sequence) {
  std::unique_lock<std::mutex> lock(ring.mutex);
  ring.changed.wait(lock, [&] { return ring.failed || ring.taken < ring.filled || ring.inputDone; });
  if (ring.failed || ring.taken == ring.filled) return false;
  *sequence = ring.taken++;
  return true;
}

bool waitForTurn(BatchRing& ring, std::uint64_t sequence) {
  std::unique_lock<std::mutex> lock(ring.mutex);
  ring.changed.wait(lock, [&] { return ring.failed || ring.written == sequence; });
  return !ring.failed;
}

void endTurn(BatchRing& ring) {
  std::lock_guard<std::mutex> lock(ring.mutex);
  ++ring.written;
  ring.changed.notify_all();
}

void failBatchRing(BatchRing& ring) {
  std::lock_guard<std::mutex> lock(ring.mutex);
  ring.failed = true;
  ring.changed.notify_all();
}
