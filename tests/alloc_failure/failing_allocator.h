// A global operator new that throws std::bad_alloc at a chosen allocation.
//
// The test binary that links failing_allocator.cpp replaces every form of
// operator new and delete. Nothing changes until a thread arms it; from then
// on the allocations of that thread only are counted, and the Nth one throws.
//
//   ryx::test::ArmAllocationFailure(3);    // the third allocation fails
//   try { Work(); } catch (const std::bad_alloc&) { ... }
//   size_t used = ryx::test::DisarmAllocationFailure();
#ifndef RYXLATE_TESTS_ALLOC_FAILURE_FAILING_ALLOCATOR_H_
#define RYXLATE_TESTS_ALLOC_FAILURE_FAILING_ALLOCATOR_H_

#include <cstddef>

namespace ryx::test {

// Arms the calling thread: its `nth` allocation from now (1 is the next one)
// throws std::bad_alloc; later ones succeed again.
void ArmAllocationFailure(std::size_t nth);

// Disarms the calling thread and returns how many allocations it made while
// armed, the failed one included.
std::size_t DisarmAllocationFailure();

// Whether the armed allocation has failed since the thread was last armed.
bool AllocationFailed();

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_ALLOC_FAILURE_FAILING_ALLOCATOR_H_
