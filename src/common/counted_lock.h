// SPDX-License-Identifier: Apache-2.0
// CountedLock: a translator's lock together with its reference count. Both
// translator classes count their references with it, so the counting rule is
// written once:
//
//   void Translator::Release() {
//     if (m_Lock.ReleaseIsLast()) delete this;
//   }
//
// The lock guards the rest of the translator's mutable state (its sets of
// missed keys); the count is atomic and needs no lock, so getting and
// releasing a translator takes no lock of the translator's. It has the layout
// of a CpaLock followed by a 64-bit count, which is the layout the
// translators had with the two as separate members.
#ifndef RYXLATE_COMMON_COUNTED_LOCK_H_
#define RYXLATE_COMMON_COUNTED_LOCK_H_

#include <atomic>
#include <cstdint>

#include "common/cpa_lock.h"
#include "common/thread_safety.h"

class RYX_CAPABILITY("mutex") CountedLock : public CpaLock {
 public:
  // Starts with `references` references.
  explicit CountedLock(int64_t references) : m_Count(references) {}

  // Takes one more reference. Thread-safe; takes no lock.
  void AddRef() { m_Count.fetch_add(1, std::memory_order_relaxed); }
  // Gives one reference back; true when it was the last one (a count of 0,
  // no reference ever taken, counts as one), and then the owner deletes the
  // object: every other thread's use of it happened before. Thread-safe;
  // takes no lock.
  bool ReleaseIsLast() {
    int64_t count = m_Count.load(std::memory_order_relaxed);
    for (;;) {
      const bool last = count <= 1;
      if (m_Count.compare_exchange_weak(count, last ? 0 : count - 1,
                                        std::memory_order_acq_rel,
                                        std::memory_order_relaxed)) {
        return last;
      }
    }
  }
  // The current count. Thread-safe; takes no lock.
  int64_t Count() const { return m_Count.load(std::memory_order_acquire); }

 private:
  static_assert(sizeof(std::atomic<int64_t>) == sizeof(int64_t) &&
                    std::atomic<int64_t>::is_always_lock_free,
                "the count keeps the layout of a plain 64-bit count");
  std::atomic<int64_t> m_Count;
};

#endif  // RYXLATE_COMMON_COUNTED_LOCK_H_
