// SPDX-License-Identifier: Apache-2.0
// CountedLock: a translator's lock together with the reference count it
// guards. Both translator classes count their references with it, so the
// counting rule is written once:
//
//   void Translator::Release() {
//     if (m_Lock.ReleaseIsLast()) delete this;
//   }
//
// The lock may guard more of the translator (its sets of missed keys). It
// has the layout of a CpaLock followed by a 64-bit count, which is the
// layout the translators had with the two as separate members.
#ifndef RYXLATE_COMMON_COUNTED_LOCK_H_
#define RYXLATE_COMMON_COUNTED_LOCK_H_

#include <cstdint>

#include "common/cpa_lock.h"
#include "common/thread_safety.h"

class RYX_CAPABILITY("mutex") CountedLock : public CpaLock {
 public:
  // Starts with `references` references.
  explicit CountedLock(int64_t references) : m_Count(references) {}

  // Takes one more reference. Thread-safe; takes the lock.
  void AddRef() {
    lock();
    ++m_Count;
    unlock();
  }
  // Gives one reference back; true when it was the last one (a count of 0,
  // no reference ever taken, counts as one), and then the owner deletes the
  // object. Thread-safe; takes the lock.
  bool ReleaseIsLast() {
    lock();
    const bool last = m_Count <= 1;
    m_Count = last ? 0 : m_Count - 1;
    unlock();
    return last;
  }
  // The current count. Thread-safe; takes the lock.
  int64_t Count() {
    lock();
    const int64_t count = m_Count;
    unlock();
    return count;
  }

 private:
  int64_t m_Count RYX_GUARDED_BY(this);
};

#endif  // RYXLATE_COMMON_COUNTED_LOCK_H_
