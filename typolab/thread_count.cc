// How many threads a subcommand runs on.
#include "typolab/thread_count.h"

#include <thread>

namespace typosim {

int defaultThreadCount() {
  unsigned cores = std::thread::hardware_concurrency();
  if (cores == 0) return 1;
  return static_cast<int>(cores < kMaxThreads ? cores : kMaxThreads);
}

}  // namespace typosim
