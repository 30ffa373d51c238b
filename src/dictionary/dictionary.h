// SPDX-License-Identifier: Apache-2.0
// Dictionary: the case-insensitive table of a dictionary translator.
#ifndef RYXLATE_DICTIONARY_DICTIONARY_H_
#define RYXLATE_DICTIONARY_DICTIONARY_H_

#include <boost/unordered/unordered_flat_map.hpp>
#include <string_view>
#include <utility>

#include "common/text_arena.h"
#include "rules/ascii_case.h"
#include "rules/seeded_text_hash.h"

// Places a key by the seeded hash of its bytes with ASCII letters folded, so
// that keys equal but for case meet, and keys chosen to collide do not.
// Transparent: searched with a string_view or a C string as it stands.
struct FoldedKeyHash {
  using is_transparent = void;
  using is_avalanching = void;  // the table needs no mixing of its own
  std::size_t operator()(std::string_view key) const noexcept {
    return static_cast<std::size_t>(
        ryx::internal::SeededTextHash<true>(key.data(), key.size()));
  }
};

// Keys equal but for the case of ASCII letters (ryx::AsciiEquals). Transparent.
struct FoldedKeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return ryx::AsciiEquals(a, b);
  }
};

// Key to pooled text, hashed, keys ignoring ASCII case. Keys that differ
// only in case are one entry, which keeps the spelling of its first
// insertion. The keys' texts live in one store of the dictionary (a key costs
// no heap block of its own) and stay put while it lives. Nothing outside the
// library sees the order of the entries; a lookup with a string_view builds
// no temporary key and allocates nothing. Filled by one thread before anyone
// reads it; a const dictionary is safe to read from many threads.
class Dictionary {
 public:
  using Map = boost::unordered_flat_map<std::string_view, const char*,
                                        FoldedKeyHash, FoldedKeyEqual>;
  using const_iterator = Map::const_iterator;

  Dictionary() = default;
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // The entry of `key` in any ASCII case, or end().
  const_iterator find(std::string_view key) const { return m_Map.find(key); }
  const_iterator begin() const { return m_Map.begin(); }
  const_iterator end() const { return m_Map.end(); }
  std::size_t size() const { return m_Map.size(); }
  bool empty() const { return m_Map.empty(); }
  // Makes room for `entries` entries in all, so that filling the dictionary
  // up to that size moves no entry.
  void reserve(std::size_t entries) { m_Map.reserve(entries); }

  // Stores `text` under `key` with one search: a key present in any letter
  // case keeps its spelling and gets the new text; a new key is copied into
  // the dictionary's store and inserted. Throws std::bad_alloc, leaving the
  // entries as they were.
  void Store(std::string_view key, const char* text) {
    const char* copy = m_Keys.Store(key);
    const auto [at, inserted] =
        m_Map.try_emplace(std::string_view(copy, key.size()), text);
    if (!inserted) {
      m_Keys.TakeBack(copy);  // the key has its spelling already
      at->second = text;
    }
  }

 private:
  Map m_Map;
  ryx::TextArena m_Keys;
};

// Stores `text` under `key` in `dictionary` (Dictionary::Store).
inline void StoreEntry(Dictionary& dictionary, std::string_view key,
                       const char* text) {
  dictionary.Store(key, text);
}

#endif  // RYXLATE_DICTIONARY_DICTIONARY_H_
