// SPDX-License-Identifier: Apache-2.0
// CharPtrHashSet: a hash set of C strings that owns its texts.
#ifndef RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
#define RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bundle/char_ptr_with_hash.h"
#include "bundle/hash_slots.h"
#include "common/seeded_text_hash.h"
#include "rules/ascii_case.h"

// Places a text or a CharPtrWithHash key by the seeded hash of its bytes
// with ASCII letters folded, whatever `CaseSensitive` says (texts equal by
// either rule get one value): a bundle reader hashes each key once for the
// interned keys and for its table. Never throws.
template <bool CaseSensitive>
struct CharPtrTextHash {
  std::size_t operator()(const char* text) const {
    return OfText(text, std::strlen(text));
  }
  // The value of the `length` bytes at `text`.
  static std::size_t OfText(const char* text, std::size_t length) {
    return static_cast<std::size_t>(
        ryx::internal::SeededTextHash<true>(text, length));
  }
  template <char Terminator>
  std::size_t operator()(
      const CharPtrWithHash<CaseSensitive, Terminator>& key) const {
    return (*this)(key.text() != nullptr ? key.text() : "");
  }
};

// Texts equal byte for byte (ASCII case ignored unless `CaseSensitive`).
// Never throws.
template <bool CaseSensitive>
struct CharPtrTextTraits {
  // The process's interned keys: each is searched mostly once per file
  // read, and a full set saves memory.
  static constexpr unsigned kFullEighths = 7;
  static const char* KeyOf(const char* text) { return text; }
  static bool Equal(const char* key, const char* text) {
    return key == text || std::strcmp(key, text) == 0 ||
           (!CaseSensitive && ryx::AsciiCaseCompare(key, text) == 0);
  }
};

// A set of texts made with strdup, which it owns and frees when destroyed.
// Elements are placed by CharPtrTextHash, so texts that share an sdbm value
// cannot crowd one place, and held in one flat array of pointers with their
// hashes (the texts themselves never move). `Terminator` must be NUL. Filled
// by one thread at a time; searches from many threads need no lock while
// nobody inserts.
template <bool CaseSensitive, char Terminator>
class CharPtrHashSet {
  static_assert(Terminator == 0, "only NUL-terminated texts are held");
  using Slots = HashSlots<const char*, CharPtrTextTraits<CaseSensitive>>;

 public:
  CharPtrHashSet() = default;
  CharPtrHashSet(const CharPtrHashSet&) = delete;
  CharPtrHashSet& operator=(const CharPtrHashSet&) = delete;
  ~CharPtrHashSet() {
    for (std::size_t i = 0; i < m_Slots.slotCount(); ++i) {
      std::free(const_cast<char*>(m_Slots.slots()[i].entry));
    }
  }

  std::size_t size() const { return m_Slots.size(); }
  // Where the set places its texts.
  CharPtrTextHash<CaseSensitive> hash_function() const { return {}; }

  // The held text equal to `text` (not null), or null.
  const char* Find(const char* text) const {
    return Find(hash_function()(text), text);
  }
  // The same for a text whose hash (hash_function) is known.
  const char* Find(uint64_t hash, const char* text) const {
    const auto* slot = m_Slots.Find(hash, text);
    return slot != nullptr ? slot->entry : nullptr;
  }
  // Takes over `text` (from strdup; not equal to any held text), placed by
  // `hash`, its hash_function value. Throws std::bad_alloc, leaving the set
  // as it was and `text` to the caller.
  void Insert(uint64_t hash, const char* text) { m_Slots.Add(hash, text); }
  void Insert(const char* text) { Insert(hash_function()(text), text); }

  // For a search of the text with `hash` soon after: asks the cache for its
  // place, and once that is cached (a few searches later), for the text
  // found there.
  void Prefetch(uint64_t hash) const { m_Slots.Prefetch(hash); }
  void PrefetchText(uint64_t hash) const { m_Slots.PrefetchKey(hash); }

 private:
  Slots m_Slots;
};

#endif  // RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
