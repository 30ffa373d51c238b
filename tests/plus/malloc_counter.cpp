// SPDX-License-Identifier: Apache-2.0
#include "malloc_counter.h"

#include <cstdlib>

// The C library's own entry points, which the definitions below forward to.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_calloc(std::size_t count, std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);

namespace {

// Thread-local state of the executable: reading it allocates nothing.
thread_local bool t_Armed = false;
thread_local std::size_t t_Count = 0;

void Count() {
  if (t_Armed) ++t_Count;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, std::size_t size) {
  Count();
  return __libc_realloc(pointer, size);
}

namespace ryx::test {

void ArmMallocCounter() {
  t_Count = 0;
  t_Armed = true;
}

std::size_t DisarmMallocCounter() {
  t_Armed = false;
  return t_Count;
}

}  // namespace ryx::test
