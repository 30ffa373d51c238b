// SPDX-License-Identifier: Apache-2.0
// Dictionary: the case-insensitive table of a dictionary translator.
#ifndef RYXLATE_DICTIONARY_DICTIONARY_H_
#define RYXLATE_DICTIONARY_DICTIONARY_H_

#include <boost/unordered/unordered_flat_map.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "common/seeded_text_hash.h"
#include "rules/ascii_case.h"

// Places a key by the seeded hash of its bytes with ASCII letters folded, so
// that keys equal but for case meet, and keys chosen to collide do not.
// Transparent: a table keyed by std::string is searched with a string_view
// or a C string as it stands.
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

// Key (owned) to pooled text, hashed. Keys that differ only in case are one
// entry, which keeps the spelling of its first insertion. Nothing outside the
// library sees the order of the entries; a lookup with a string_view or a C
// string builds no temporary key and allocates nothing.
using Dictionary = boost::unordered_flat_map<std::string, const char*,
                                             FoldedKeyHash, FoldedKeyEqual>;

// Stores `text` under `key` with one search: a key present in any letter
// case keeps its spelling and gets the new text; a new key is inserted.
inline void StoreEntry(Dictionary& dictionary, std::string&& key,
                       const char* text) {
  const auto [at, inserted] = dictionary.try_emplace(std::move(key), text);
  if (!inserted) at->second = text;
}

#endif  // RYXLATE_DICTIONARY_DICTIONARY_H_
