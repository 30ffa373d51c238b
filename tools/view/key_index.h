// SPDX-License-Identifier: Apache-2.0
// Positions of keys in a list, found by hash with ASCII case ignored, as the
// library's tables compare keys: what keeps the tool's per-file models and
// views linear in the size of the files.
//
//   KeyIndex index;
//   const auto keyAt = [&](std::size_t i) { return entries[i].key; };
//   if (index.Insert(key, entries.size(), keyAt) == entries.size())
//     entries.push_back(...);            // a new key
//   std::size_t at = index.Find("KEY", keyAt);
//
// The index holds positions only (open addressing, no allocation per key);
// every call is given `keyAt`, which returns the key at a position of the
// list the index covers (anything a std::string_view can be made from).
// Not for several threads at once.
#ifndef RYXLATE_TOOLS_KEY_INDEX_H_
#define RYXLATE_TOOLS_KEY_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "rules/ascii_case.h"

namespace ryxtool {

class KeyIndex {
 public:
  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  // The position recorded for `key`, or kAbsent.
  template <typename KeyAt>
  std::size_t Find(std::string_view key, const KeyAt& keyAt) const {
    if (m_Slots.empty()) return kAbsent;
    const std::uint32_t hash = HashOf(key);
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      const Slot& s = m_Slots[i];
      if (s.position == 0) return kAbsent;
      if (s.hash == hash && ryx::AsciiEquals(keyAt(s.position - 1), key))
        return s.position - 1;
    }
  }

  // Records `position` (whose key is `key`) unless an equal key is
  // recorded; returns the position the key has now (the earlier one, if
  // any). Throws std::length_error past 2^32 - 2 positions.
  template <typename KeyAt>
  std::size_t Insert(std::string_view key, std::size_t position,
                     const KeyAt& keyAt) {
    return Put(key, position, keyAt, false);
  }

  // Records `position` for `key`, replacing an earlier one (the last wins).
  template <typename KeyAt>
  void Assign(std::string_view key, std::size_t position, const KeyAt& keyAt) {
    Put(key, position, keyAt, true);
  }

  std::size_t Size() const { return m_Size; }
  void Clear() {
    m_Slots.clear();
    m_Size = 0;
  }

 private:
  struct Slot {
    std::uint32_t position = 0;  // position + 1; 0 for a free slot
    std::uint32_t hash = 0;
  };

  // FNV-1a over the bytes with ASCII letters in lower case.
  static std::uint32_t HashOf(std::string_view key) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : key) {
      h ^= ryx::AsciiLower(static_cast<unsigned char>(c));
      h *= 1099511628211ull;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }

  std::size_t Mask() const { return m_Slots.size() - 1; }

  template <typename KeyAt>
  std::size_t Put(std::string_view key, std::size_t position,
                  const KeyAt& keyAt, bool replace) {
    if (position >= UINT32_MAX - 1) throw std::length_error("KeyIndex");
    if ((m_Size + 1) * 2 > m_Slots.size()) Grow();
    const std::uint32_t hash = HashOf(key);
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
      Slot& s = m_Slots[i];
      if (s.position == 0) {
        s.position = static_cast<std::uint32_t>(position + 1);
        s.hash = hash;
        ++m_Size;
        return position;
      }
      if (s.hash == hash && ryx::AsciiEquals(keyAt(s.position - 1), key)) {
        if (replace) s.position = static_cast<std::uint32_t>(position + 1);
        return s.position - 1;
      }
    }
  }

  // Doubles the table (at most half full), placing each slot by its hash.
  void Grow() {
    std::vector<Slot> old(m_Slots.empty() ? 16 : m_Slots.size() * 2);
    old.swap(m_Slots);
    for (const Slot& s : old) {
      if (s.position == 0) continue;
      std::size_t i = s.hash & Mask();
      while (m_Slots[i].position != 0) i = (i + 1) & Mask();
      m_Slots[i] = s;
    }
  }

  std::vector<Slot> m_Slots;
  std::size_t m_Size = 0;
};

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_KEY_INDEX_H_
