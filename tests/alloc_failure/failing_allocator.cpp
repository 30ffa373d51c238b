#include "failing_allocator.h"

#include <cstdlib>
#include <new>

namespace ryx::test {
namespace {

// Per thread, so that the other threads of a test (and of the runtime) are
// never affected. Plain values: no allocation of their own.
thread_local bool t_Armed = false;
thread_local bool t_Failed = false;
thread_local std::size_t t_Remaining = 0;
thread_local std::size_t t_Count = 0;

// Counts one allocation; true when it is the one that must fail.
bool ShouldFail() {
  if (!t_Armed) return false;
  ++t_Count;
  if (t_Failed || --t_Remaining != 0) return false;
  t_Failed = true;
  return true;
}

void* Allocate(std::size_t size) {
  if (ShouldFail()) throw std::bad_alloc();
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (ShouldFail()) throw std::bad_alloc();
  void* p = nullptr;
  std::size_t a = static_cast<std::size_t>(alignment);
  if (a < sizeof(void*)) a = sizeof(void*);
  if (::posix_memalign(&p, a, size == 0 ? 1 : size) != 0) throw std::bad_alloc();
  return p;
}

}  // namespace

void ArmAllocationFailure(std::size_t nth) {
  t_Count = 0;
  t_Failed = false;
  t_Remaining = nth;
  t_Armed = nth > 0;
}

std::size_t DisarmAllocationFailure() {
  t_Armed = false;
  return t_Count;
}

bool AllocationFailed() { return t_Failed; }

}  // namespace ryx::test

using ryx::test::Allocate;
using ryx::test::AllocateAligned;

// The replacements must be visible to the shared libraries (the C++ runtime
// among them) although the build hides symbols by default; <new> does not
// declare every form (the sized deletes, without -fsized-deallocation).
#define RYX_REPLACEMENT __attribute__((visibility("default")))

RYX_REPLACEMENT void* operator new(std::size_t size) { return Allocate(size); }
RYX_REPLACEMENT void* operator new[](std::size_t size) { return Allocate(size); }
RYX_REPLACEMENT void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
RYX_REPLACEMENT void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
RYX_REPLACEMENT void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
RYX_REPLACEMENT void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
RYX_REPLACEMENT void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, a);
  } catch (...) {
    return nullptr;
  }
}
RYX_REPLACEMENT void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, a);
  } catch (...) {
    return nullptr;
  }
}

RYX_REPLACEMENT void operator delete(void* p) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete[](void* p) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete(void* p, std::size_t) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
RYX_REPLACEMENT void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
