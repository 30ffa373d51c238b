// SPDX-License-Identifier: Apache-2.0
#include "bundle/interned_keys.h"

#include <cstdlib>
#include <cstring>
#include <new>

const char* getCachedKey(const char* key) {
  return getCachedKey(key, InternedKey::Hash(key));
}

const char* getCachedKey(const char* key, uint64_t hash) {
  const InternedKey probe(key, hash);
  CpaLockGuard guard(s_keys_lock);
  const auto found = s_cached_keys.find(probe);
  if (found != s_cached_keys.end()) return found->text();
  char* copy = strdup(key);
  if (copy == nullptr) throw std::bad_alloc();
  try {
    s_cached_keys.insert(InternedKey(copy, probe.hashValue()));
  } catch (...) {
    std::free(copy);
    throw;
  }
  return copy;
}
