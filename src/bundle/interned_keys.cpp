// SPDX-License-Identifier: Apache-2.0
#include "bundle/interned_keys.h"

#include <cstdlib>
#include <cstring>
#include <new>

// Interns key texts by searching the shared set under its lock and, only on a miss, handing it a
// malloc'd copy to keep.
const char* getCachedKey(const char* key) {
  const std::size_t length = std::strlen(key);
  const uint64_t hash = CharPtrTextHash<true>::OfText(key, length);
  CpaLockGuard guard(s_keys_lock);
  return getCachedKeyLocked(hash, key, length);
}

const char* getCachedKeyLocked(uint64_t hash, const char* key,
                               std::size_t length) {
  if (const char* found = s_cached_keys.Find(hash, key)) return found;
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, key, length + 1);
  // A throwing Insert leaves the copy without an owner, so it is freed before the exception goes
  // on.
  try {
    s_cached_keys.Insert(hash, copy);
  } catch (...) {
    std::free(copy);
    throw;
  }
  return copy;
}
