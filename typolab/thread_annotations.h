// Clang's thread-safety attributes as macros: which mutex guards a field,
// which a function takes or must not hold. Under clang with -Wthread-safety
// a field read without its mutex is a warning; elsewhere they expand to
// nothing.
#ifndef TYPOSIM_TYPOLAB_THREAD_ANNOTATIONS_H_
#define TYPOSIM_TYPOLAB_THREAD_ANNOTATIONS_H_

namespace typosim {

#if defined(__clang__)
#define TYPOSIM_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define TYPOSIM_THREAD_ATTRIBUTE(x)
#endif

// A class whose objects are locks.
#define CAPABILITY(name) TYPOSIM_THREAD_ATTRIBUTE(capability(name))
// A class that holds a lock for its lifetime.
#define SCOPED_CAPABILITY TYPOSIM_THREAD_ATTRIBUTE(scoped_lockable)
// A field read or written only with the lock held.
#define GUARDED_BY(lock) TYPOSIM_THREAD_ATTRIBUTE(guarded_by(lock))
// A function that takes, gives back, needs, or must not hold the lock.
#define ACQUIRE(...) TYPOSIM_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) TYPOSIM_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define REQUIRES(...) TYPOSIM_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) TYPOSIM_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))

}  // namespace typosim

#endif  // TYPOSIM_TYPOLAB_THREAD_ANNOTATIONS_H_
