// SPDX-License-Identifier: Apache-2.0
#include "bundle/interned_keys.h"

#include <atomic>
#include <cstring>

namespace {
// Affects only how Intern searches, not which pointer it returns, so relaxed order is enough.
std::atomic<bool> g_TryNextKey{true};
}  // namespace

namespace ryx::internal {
void TryNextInternedKey(bool use) noexcept {
  g_TryNextKey.store(use, std::memory_order_relaxed);
}
}  // namespace ryx::internal

const char* getCachedKey(const char* key) {
  const std::size_t length = std::strlen(key);
  // Hashed before locking, so the lock covers only the search and a possible copy.
  const PlacedText text{key, length,
                        CharPtrTextHash<true>::OfText(key, length)};
  CpaLockGuard guard(s_keys_lock);
  return getCachedKeyLocked(text);
}

// The caller must hold s_keys_lock, because Intern may change the shared set.
const char* getCachedKeyLocked(const PlacedText& key) {
  return s_cached_keys.Intern(key,
                              g_TryNextKey.load(std::memory_order_relaxed));
}
