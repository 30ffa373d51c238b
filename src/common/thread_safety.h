// SPDX-License-Identifier: Apache-2.0
// Lock annotations that clang checks with -Wthread-safety: which lock guards
// a member, which lock a function needs held, which functions take and give
// back a lock. Under compilers without the analysis they expand to nothing.
// Attributes cannot be spelled by functions, so these are macros.
#ifndef RYXLATE_COMMON_THREAD_SAFETY_H_
#define RYXLATE_COMMON_THREAD_SAFETY_H_

#if defined(__clang__)
#define RYX_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define RYX_THREAD_ANNOTATION(x)
#endif

// A class whose objects are locks.
#define RYX_CAPABILITY(name) RYX_THREAD_ANNOTATION(capability(name))
// A class whose objects hold a lock for their lifetime.
#define RYX_SCOPED_CAPABILITY RYX_THREAD_ANNOTATION(scoped_lockable)
// The member or variable is read and written only with `lock` held.
#define RYX_GUARDED_BY(lock) RYX_THREAD_ANNOTATION(guarded_by(lock))
// The caller holds the locks when it calls the function.
#define RYX_REQUIRES(...) \
  RYX_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// The function takes the locks (or, without arguments, `this`) and keeps them.
#define RYX_ACQUIRE(...) RYX_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
// The function gives back locks it did not take.
#define RYX_RELEASE(...) RYX_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// The function takes the lock when it returns `result`.
#define RYX_TRY_ACQUIRE(...) \
  RYX_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
// The function returns a reference to `lock`.
#define RYX_RETURN_CAPABILITY(lock) RYX_THREAD_ANNOTATION(lock_returned(lock))
// The analysis is switched off for the function, which states why.
#define RYX_NO_THREAD_SAFETY_ANALYSIS \
  RYX_THREAD_ANNOTATION(no_thread_safety_analysis)

#endif  // RYXLATE_COMMON_THREAD_SAFETY_H_
