// SPDX-License-Identifier: Apache-2.0
// The process-wide interned key texts of the bundle side.
//
// Each distinct key text (case-sensitive) read from a bundle file or asked
// for and not found is stored once and never freed: the set and its lock are
// never destroyed, so translators used during exit still find their keys.
#ifndef RYXLATE_BUNDLE_INTERNED_KEYS_H_
#define RYXLATE_BUNDLE_INTERNED_KEYS_H_

#include <cstddef>
#include <cstdint>

#include "bundle/char_ptr_hash_set.h"
#include "common/cpa_lock.h"
#include "common/thread_safety.h"

// Guards s_cached_keys; the innermost lock of the library. Never destroyed.
extern CpaLock& s_keys_lock;
// The interned texts; made at load, never destroyed.
extern CharPtrHashSet<true, '\0'>& s_cached_keys RYX_GUARDED_BY(s_keys_lock);

// The interned copy of `key` (not null); valid for the life of the process.
// Takes s_keys_lock. Throws std::bad_alloc.
const char* getCachedKey(const char* key);
// The same for a key whose length and placement are known, for a caller that
// holds s_keys_lock (and so may intern many keys under one hold of it).
const char* getCachedKeyLocked(const PlacedText& key) RYX_REQUIRES(s_keys_lock);

namespace ryx::internal {
// Whether interning compares a key with the text stored after the key
// interned last before it searches (true, the default), or only searches
// (false). The answers are the same either way; tests and fuzz targets
// switch it to compare the two. Thread-safe (an atomic flag).
void TryNextInternedKey(bool use) noexcept;
}  // namespace ryx::internal

#endif  // RYXLATE_BUNDLE_INTERNED_KEYS_H_
