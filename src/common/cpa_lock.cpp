// SPDX-License-Identifier: Apache-2.0
#include "common/cpa_lock.h"

void InitializeCriticalSection(pthread_mutex_t* mutex) {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // A thread that holds the mutex may lock it again, and must unlock it once per lock.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}
