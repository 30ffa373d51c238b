// SPDX-License-Identifier: Apache-2.0
// Counts the calls of malloc, calloc and realloc made by the calling thread,
// from every library of the process (ICU's included), while armed. The test
// program's own definitions stand in for the C library's and forward to it.
// Not for sanitizer builds, whose runtimes own malloc.
#ifndef RYXLATE_TESTS_PLUS_MALLOC_COUNTER_H_
#define RYXLATE_TESTS_PLUS_MALLOC_COUNTER_H_

#include <cstddef>

namespace ryx::test {

// Starts counting this thread's calls from zero.
void ArmMallocCounter();
// Stops counting and returns the count.
std::size_t DisarmMallocCounter();

// The number of malloc-family calls of this thread while `body` runs.
template <typename Body>
std::size_t MallocsDuring(Body&& body) {
  struct Disarm {
    ~Disarm() { DisarmMallocCounter(); }
  };
  ArmMallocCounter();
  Disarm disarm;
  body();
  return DisarmMallocCounter();
}

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_PLUS_MALLOC_COUNTER_H_
