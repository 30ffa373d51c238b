// SPDX-License-Identifier: Apache-2.0
// The library's lock: a recursive POSIX mutex.
//
// Every shared structure of the library is guarded by one of these. Use it
// with CpaLockGuard so that it is unlocked on every way out:
//
//   CpaLockGuard guard(CRealRyXlate::c_TableLock);
#ifndef RYXLATE_COMMON_CPA_LOCK_H_
#define RYXLATE_COMMON_CPA_LOCK_H_

#include <pthread.h>

#include "common/export.h"
#include "common/thread_safety.h"

// Makes `mutex` a recursive mutex: creates an attribute, sets its type to
// recursive, initialises the mutex with it and destroys the attribute.
void InitializeCriticalSection(pthread_mutex_t* mutex);

// A recursive mutex, created by InitializeCriticalSection and destroyed with
// the object. Meets the Lockable requirements of the standard library.
class RYXLATE_EXPORT RYX_CAPABILITY("mutex") CpaLock {
 public:
  CpaLock() { InitializeCriticalSection(&m_Mutex); }
  ~CpaLock() { pthread_mutex_destroy(&m_Mutex); }
  CpaLock(const CpaLock&) = delete;
  CpaLock& operator=(const CpaLock&) = delete;

  void lock() RYX_ACQUIRE() { pthread_mutex_lock(&m_Mutex); }
  void unlock() RYX_RELEASE() { pthread_mutex_unlock(&m_Mutex); }
  bool try_lock() RYX_TRY_ACQUIRE(true) {
    return pthread_mutex_trylock(&m_Mutex) == 0;
  }

 private:
  pthread_mutex_t m_Mutex;
};

// Holds a CpaLock for the guard's scope.
class RYX_SCOPED_CAPABILITY CpaLockGuard {
 public:
  explicit CpaLockGuard(CpaLock& lock) RYX_ACQUIRE(lock) : m_Lock(lock) {
    m_Lock.lock();
  }
  ~CpaLockGuard() RYX_RELEASE() { m_Lock.unlock(); }
  CpaLockGuard(const CpaLockGuard&) = delete;
  CpaLockGuard& operator=(const CpaLockGuard&) = delete;

 private:
  CpaLock& m_Lock;
};

#endif  // RYXLATE_COMMON_CPA_LOCK_H_
