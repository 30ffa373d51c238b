// SPDX-License-Identifier: Apache-2.0
#include "bundle/interned_keys.h"

#include <cstdlib>
#include <cstring>
#include <new>

const char* getCachedKey(const char* key) {
  const SeededKeyProbe<true> probe(key);
  CpaLockGuard guard(s_keys_lock);
  return getCachedKeyLocked(probe);
}

const char* getCachedKeyLocked(const SeededKeyProbe<true>& probe) {
  // A key interned already costs one search and no hash of its own.
  const auto found = s_cached_keys.find(probe);
  if (found != s_cached_keys.end()) return *found;
  char* copy = strdup(probe.text());
  if (copy == nullptr) throw std::bad_alloc();
  try {
    s_cached_keys.insert(copy);
  } catch (...) {
    std::free(copy);
    throw;
  }
  return copy;
}
