// The ring of batches between one reader and several workers.
#include "typolab/batch_ring.h"

namespace typosim {

// Keeps the batches in order with counts under one mutex: the reader raises filled_, a worker
// raises taken_, and the worker whose turn it is raises written_. Every wait shares one condition
// variable and tests its condition again after each wake, and failed_ ends them all.
bool BatchRing::waitForFreeSlot(std::uint64_t* sequence) {
  MutexLock lock(mutex_);
  while (!failed_ && filled_ - written_ >= slots_) lock.wait(changed_);
  *sequence = filled_;
  return !failed_;
}

void BatchRing::handOver() {
  MutexLock lock(mutex_);
  ++filled_;
  // Wakes everyone, because the reader and the workers wait here for different conditions.
  changed_.notify_all();
}

bool BatchRing::waitUntilWritten() {
  MutexLock lock(mutex_);
  while (!failed_ && written_ != filled_) lock.wait(changed_);
  return !failed_;
}

void BatchRing::endInput() {
  MutexLock lock(mutex_);
  inputDone_ = true;
  changed_.notify_all();
}

bool BatchRing::take(std::uint64_t* sequence) {
  MutexLock lock(mutex_);
  while (!failed_ && taken_ == filled_ && !inputDone_) lock.wait(changed_);
  // Batches handed over before endInput are still taken.
  if (failed_ || taken_ == filled_) return false;
  *sequence = taken_++;
  return true;
}

bool BatchRing::waitForTurn(std::uint64_t sequence) {
  MutexLock lock(mutex_);
  while (!failed_ && written_ != sequence) lock.wait(changed_);
  return !failed_;
}

void BatchRing::endTurn() {
  MutexLock lock(mutex_);
  ++written_;
  changed_.notify_all();
}

void BatchRing::fail() {
  MutexLock lock(mutex_);
  failed_ = true;
  changed_.notify_all();
}

bool BatchRing::failed() {
  MutexLock lock(mutex_);
  return failed_;
}

}  // namespace typosim
