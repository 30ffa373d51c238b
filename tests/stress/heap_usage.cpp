// SPDX-License-Identifier: Apache-2.0
#include "heap_usage.h"

#include <malloc.h>

#include <cstddef>

// Provided by the ASan and TSan runtimes; null when neither is linked.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes()
    __attribute__((weak));

namespace ryx::test {

long long HeapBytesInUse() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) {
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
  }
#if defined(__GLIBC__) && \
    (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#else
  return -1;
#endif
}

}  // namespace ryx::test
