// SPDX-License-Identifier: Apache-2.0
#include "support/allocation_hook.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ryx::test {
namespace {

// The counters of one scope. Atomic so that every thread may count into the
// shared one; constant-initialised, so a thread's own needs no allocation.
struct Tally {
  std::atomic<bool> armed{false};
  std::atomic<bool> failed{false};
  std::atomic<std::size_t> count{0};
  std::atomic<std::size_t> failAt{0};  // 0: none fails

  void Reset() {
    armed = false;
    count = 0;
    failAt = 0;
    failed = false;
  }
  void Arm(std::size_t nth) {
    Reset();
    failAt = nth;
    armed = true;
  }
  // Counts one allocation when armed; true when it is the one that must fail.
  // Exactly one thread sees the count reach failAt.
  bool CountOne() {
    if (!armed) return false;
    const std::size_t n = ++count;
    if (n != failAt) return false;
    failed = true;
    return true;
  }
};

Tally g_EveryThread;
thread_local Tally t_ThisThread;

bool ShouldFail() {
  const bool every = g_EveryThread.CountOne();
  const bool mine = t_ThisThread.CountOne();
  return every || mine;
}

void Arm(std::size_t nth, AllocationScope scope) {
  g_EveryThread.Reset();
  t_ThisThread.Reset();
  (scope == AllocationScope::kEveryThread ? g_EveryThread : t_ThisThread)
      .Arm(nth);
}

void* Allocate(std::size_t size) {
  if (ShouldFail()) throw std::bad_alloc();
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateNoThrow(std::size_t size) noexcept {
  if (ShouldFail()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

// posix_memalign wants a multiple of the pointer size.
void* AllocateAlignedNoThrow(std::size_t size,
                             std::align_val_t alignment) noexcept {
  if (ShouldFail()) return nullptr;
  void* p = nullptr;
  std::size_t a = static_cast<std::size_t>(alignment);
  if (a < sizeof(void*)) a = sizeof(void*);
  return ::posix_memalign(&p, a, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (void* p = AllocateAlignedNoThrow(size, alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

void CountAllocations(AllocationScope scope) { Arm(0, scope); }

void ArmAllocationFailure(std::size_t nth, AllocationScope scope) {
  Arm(nth, scope);
}

std::size_t DisarmAllocations() {
  g_EveryThread.armed = false;
  t_ThisThread.armed = false;
  return g_EveryThread.count + t_ThisThread.count;
}

bool AllocationFailed() { return g_EveryThread.failed || t_ThisThread.failed; }

}  // namespace ryx::test

using ryx::test::Allocate;
using ryx::test::AllocateAligned;
using ryx::test::AllocateAlignedNoThrow;
using ryx::test::AllocateNoThrow;

// The replacements must be visible to the shared libraries (the C++ runtime
// among them) although the build hides symbols by default; <new> does not
// declare every form (the sized deletes, without -fsized-deallocation).
#pragma GCC visibility push(default)

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return AllocateAligned(size, a);
}
void* operator new(std::size_t size, std::align_val_t a,
                   const std::nothrow_t&) noexcept {
  return AllocateAlignedNoThrow(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a,
                     const std::nothrow_t&) noexcept {
  return AllocateAlignedNoThrow(size, a);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t,
                     const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t,
                       const std::nothrow_t&) noexcept {
  std::free(p);
}

#pragma GCC visibility pop
