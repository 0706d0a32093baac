// A mutex that clang's thread-safety analysis knows as a lock, and the scoped
// lock that holds it and waits on a condition.
#ifndef TYPOSIM_TYPOLAB_MUTEX_H_
#define TYPOSIM_TYPOLAB_MUTEX_H_

#include <condition_variable>
#include <mutex>

#include "typolab/thread_annotations.h"

namespace typosim {

class CAPABILITY("mutex") Mutex {
 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds `mutex` from its construction to its end.
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // Waits until `condition` is notified, the mutex let go meanwhile and held
  // again on return. It may also return without a notification: call it in
  // a loop that tests what it waits for.
  void wait(std::condition_variable& condition) { condition.wait(lock_); }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_MUTEX_H_
