// SPDX-License-Identifier: Apache-2.0
// The number of heap bytes the process has allocated and not freed.
#ifndef RYXLATE_TESTS_STRESS_HEAP_USAGE_H_
#define RYXLATE_TESTS_STRESS_HEAP_USAGE_H_

namespace ryx::test {

// Bytes in use on the heap: from the sanitizer's allocator when there is
// one, else from glibc's; -1 when neither can tell.
long long HeapBytesInUse();

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_STRESS_HEAP_USAGE_H_
