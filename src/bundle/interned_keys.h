// SPDX-License-Identifier: Apache-2.0
// The process-wide interned key texts of the bundle side.
//
// Each distinct key text (case-sensitive) read from a bundle file or asked
// for and not found is stored once and never freed: the set and its lock are
// never destroyed, so translators used during exit still find their keys.
#ifndef RYXLATE_BUNDLE_INTERNED_KEYS_H_
#define RYXLATE_BUNDLE_INTERNED_KEYS_H_

#include <cstdint>

#include "bundle/char_ptr_hash_set.h"
#include "common/cpa_lock.h"
#include "common/thread_safety.h"

// The key type of the interned texts: case-sensitive, NUL-terminated.
using InternedKey = CharPtrWithHash<true, '\0'>;

// Guards s_cached_keys; the innermost lock of the library. Never destroyed.
extern CpaLock& s_keys_lock;
// The interned texts; made at load, never destroyed.
extern CharPtrHashSet<true, '\0'>& s_cached_keys RYX_GUARDED_BY(s_keys_lock);

// The interned copy of `key` (not null); valid for the life of the process.
const char* getCachedKey(const char* key);
// The same, for a caller that already has the case-sensitive hash of `key`
// (InternedKey::Hash(key)).
const char* getCachedKey(const char* key, uint64_t hash);

#endif  // RYXLATE_BUNDLE_INTERNED_KEYS_H_
