// Independent tasks run on several threads.
#include "typolab/task_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace typosim {

namespace {

// Runs the tasks on `threads` threads, each taking the next task not yet
// taken until none is left.
void runOnThreads(const std::vector<std::function<void()>>& tasks, int threads) {
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto work = [&] {
    for (size_t i = next++; i < tasks.size(); i = next++) {
      try {
        tasks[i]();
      } catch (...) {
        std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> workers;
  int count = static_cast<int>(std::min(tasks.size(), static_cast<size_t>(threads)));
  for (int t = 0; t < count; ++t) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

TaskRunner taskRunnerOnThreads(int threads) {
  if (threads <= 1) return nullptr;
  return
      [threads](const std::vector<std::function<void()>>& tasks) { runOnThreads(tasks, threads); };
}

}  // namespace typosim
