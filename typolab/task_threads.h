// Independent tasks run on several threads: the TaskRunner that typolab
// gives the fits whose parts do not wait for each other.
#ifndef TYPOSIM_TYPOLAB_TASK_THREADS_H_
#define TYPOSIM_TYPOLAB_TASK_THREADS_H_

#include "models/parameter_fitting.h"

namespace typosim {

// A runner of each task once on up to `threads` threads (fewer when there
// are fewer tasks), returning when all are done; the first exception a task
// throws is thrown again once every thread has ended. Empty for 1 thread:
// the tasks then run one after another on the calling thread.
// REQUIRES: threads >= 1.
TaskRunner taskRunnerOnThreads(int threads);

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_TASK_THREADS_H_
