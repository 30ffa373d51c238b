// The library's lock: a recursive POSIX mutex.
//
// Every shared structure of the library is guarded by one of these. Use it
// with CpaLockGuard so that it is unlocked on every way out:
//
//   CpaLockGuard guard(CRealRyXlate::c_TableLock);
#ifndef RYXLATE_COMMON_CPA_LOCK_H_
#define RYXLATE_COMMON_CPA_LOCK_H_

#include <pthread.h>

#include <mutex>

#include "common/export.h"

// Makes `mutex` a recursive mutex: creates an attribute, sets its type to
// recursive, initialises the mutex with it and destroys the attribute.
void InitializeCriticalSection(pthread_mutex_t* mutex);

// A recursive mutex, created by InitializeCriticalSection and destroyed with
// the object. Meets the Lockable requirements of the standard library.
class RYXLATE_EXPORT CpaLock {
 public:
  CpaLock() { InitializeCriticalSection(&m_Mutex); }
  ~CpaLock() { pthread_mutex_destroy(&m_Mutex); }
  CpaLock(const CpaLock&) = delete;
  CpaLock& operator=(const CpaLock&) = delete;

  void lock() { pthread_mutex_lock(&m_Mutex); }
  void unlock() { pthread_mutex_unlock(&m_Mutex); }
  bool try_lock() { return pthread_mutex_trylock(&m_Mutex) == 0; }

 private:
  pthread_mutex_t m_Mutex;
};

// Holds a CpaLock for the guard's scope.
using CpaLockGuard = std::lock_guard<CpaLock>;

#endif  // RYXLATE_COMMON_CPA_LOCK_H_
