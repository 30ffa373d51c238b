// SPDX-License-Identifier: Apache-2.0
// Test replacements of the global allocation functions: count allocations
// and make a chosen one fail.
//
// A test program that links the `ryx_allocation_hook` object library replaces
// every form of operator new and delete with forms over malloc/free. Nothing
// changes until the hook is armed; from then on the allocations in its scope
// are counted, and when armed to fail, the Nth of them throws std::bad_alloc
// (the nothrow forms return null instead). Later ones succeed again.
//
//   ryx::test::ArmAllocationFailure(3, AllocationScope::kThisThread);
//   try { Work(); } catch (const std::bad_alloc&) { ... }
//   bool failed = ryx::test::AllocationFailed();
//   std::size_t made = ryx::test::DisarmAllocations();
//
// The hook itself never allocates. Only one arming is in force at a time:
// arming again starts afresh.
#ifndef RYXLATE_TESTS_SUPPORT_ALLOCATION_HOOK_H_
#define RYXLATE_TESTS_SUPPORT_ALLOCATION_HOOK_H_

#include <cstddef>

namespace ryx::test {

// Whose allocations the armed hook counts and may fail.
enum class AllocationScope {
  kThisThread,  // the arming thread's only: other threads are never affected
  kEveryThread  // every thread's, the runtime's and the library's included
};

// Counts the allocations in `scope` from now on; none fails.
void CountAllocations(AllocationScope scope);

// Counts the allocations in `scope` from now on, and makes the `nth` of them
// (1 is the next one) fail. 0 fails none, as CountAllocations.
void ArmAllocationFailure(std::size_t nth, AllocationScope scope);

// Disarms the hook and returns how many allocations it counted since it was
// armed, the failed one included.
std::size_t DisarmAllocations();

// Whether the armed allocation has failed since the hook was last armed.
bool AllocationFailed();

// Counts the allocations in `scope` made while `body` runs.
template <typename Body>
std::size_t AllocationsDuring(AllocationScope scope, Body&& body) {
  struct Disarm {
    ~Disarm() { DisarmAllocations(); }  // also when `body` throws
  };
  CountAllocations(scope);
  Disarm disarm;
  body();
  return DisarmAllocations();
}

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_SUPPORT_ALLOCATION_HOOK_H_
