// The task runner on threads: every task runs once whatever the number of
// threads and tasks, and a task's exception comes back after all have run.
#include "typolab/task_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace typosim {

namespace {

std::vector<std::function<void()>> countingTasks(std::vector<std::atomic<int>>& runs) {
  std::vector<std::function<void()>> tasks;
  for (std::atomic<int>& run : runs) tasks.push_back([&run] { run += 1; });
  return tasks;
}

TEST(TaskThreadsTest, RunsEveryTaskOnce) {
  EXPECT_FALSE(taskRunnerOnThreads(1));
  for (int threads : {2, 3, 8}) {
    for (size_t count : {0, 1, 2, 7, 40}) {
      SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(count) + " tasks");
      std::vector<std::atomic<int>> runs(count);
      taskRunnerOnThreads(threads)(countingTasks(runs));
      for (const std::atomic<int>& run : runs) EXPECT_EQ(run.load(), 1);
    }
  }
}

TEST(TaskThreadsTest, ThrowsATasksExceptionOnceEveryTaskHasRun) {
  std::vector<std::atomic<int>> runs(9);
  std::vector<std::function<void()>> tasks = countingTasks(runs);
  tasks[3] = [&runs] {
    runs[3] += 1;
    throw std::runtime_error("task 3");
  };
  EXPECT_THROW(taskRunnerOnThreads(4)(tasks), std::runtime_error);
  for (const std::atomic<int>& run : runs) EXPECT_EQ(run.load(), 1);
}

}  // namespace

}  // namespace typosim
