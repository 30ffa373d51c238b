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
// The index holds positions only, each with its key's hash, in one of
// Boost's flat hash sets (no allocation per key, no copy of a key); every
// call is given `keyAt`, which returns the key at a position of the list the
// index covers (anything a std::string_view can be made from). Keys are
// placed by the library's seeded hash (rules/seeded_text_hash.h), drawn once
// per process: the keys of a file cannot be chosen to share one place and
// make each insert and lookup walk all of them.
// Not for several threads at once.
#ifndef RYXLATE_TOOLS_KEY_INDEX_H_
#define RYXLATE_TOOLS_KEY_INDEX_H_

#include <boost/unordered/unordered_flat_set.hpp>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "rules/ascii_case.h"
#include "rules/seeded_text_hash.h"

namespace ryxtool {

class KeyIndex {
 public:
  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  // The position recorded for `key`, or kAbsent. Never throws (unless
  // `keyAt` does).
  template <typename KeyAt>
  std::size_t Find(std::string_view key, const KeyAt& keyAt) const {
    const auto found = m_Slots.find(Probe<KeyAt>{key, HashOf(key), &keyAt});
    return found == m_Slots.end() ? kAbsent : found->position;
  }

  // Records `position` (whose key is `key`) unless an equal key is
  // recorded; returns the position the key has now (the earlier one, if
  // any). Throws std::length_error past 2^32 - 2 positions, std::bad_alloc
  // (the index is then as it was).
  template <typename KeyAt>
  std::size_t Insert(std::string_view key, std::size_t position,
                     const KeyAt& keyAt) {
    return Put(key, position, keyAt, false);
  }

  // Records `position` for `key`, replacing an earlier one (the last wins).
  // Throws as Insert.
  template <typename KeyAt>
  void Assign(std::string_view key, std::size_t position, const KeyAt& keyAt) {
    Put(key, position, keyAt, true);
  }

  std::size_t Size() const { return m_Slots.size(); }
  // Forgets every position and gives the memory back.
  void Clear() { m_Slots = Slots(); }

 private:
  // A recorded position and the hash of its key, by which it is placed (and
  // placed again when the set grows, without a look at the key).
  struct Slot {
    mutable std::uint32_t position;  // Assign replaces it in place
    std::uint32_t hash;
  };

  // A key looked for, with its hash and the list's keys to compare with.
  template <typename KeyAt>
  struct Probe {
    std::string_view key;
    std::uint32_t hash;
    const KeyAt* keyAt;
  };

  struct SlotHash {
    using is_transparent = void;
    std::size_t operator()(const Slot& s) const { return s.hash; }
    template <typename KeyAt>
    std::size_t operator()(const Probe<KeyAt>& p) const {
      return p.hash;
    }
  };

  // A probe meets the slot of an equal key; two slots are one when they
  // record one position (inserts look for the key first, so a new slot's
  // key is never recorded).
  struct SlotEqual {
    using is_transparent = void;
    bool operator()(const Slot& a, const Slot& b) const {
      return a.position == b.position;
    }
    template <typename KeyAt>
    bool operator()(const Probe<KeyAt>& p, const Slot& s) const {
      return s.hash == p.hash &&
             ryx::AsciiEquals(std::string_view((*p.keyAt)(s.position)), p.key);
    }
    template <typename KeyAt>
    bool operator()(const Slot& s, const Probe<KeyAt>& p) const {
      return (*this)(p, s);
    }
  };

  using Slots = boost::unordered_flat_set<Slot, SlotHash, SlotEqual>;

  // The seeded hash of the key with ASCII letters folded, both halves
  // folded into 32 bits (the set mixes it again to place it).
  static std::uint32_t HashOf(std::string_view key) {
    const std::uint64_t h =
        ryx::internal::SeededTextHash<true>(key.data(), key.size());
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }

  template <typename KeyAt>
  std::size_t Put(std::string_view key, std::size_t position,
                  const KeyAt& keyAt, bool replace) {
    if (position >= UINT32_MAX - 1) throw std::length_error("KeyIndex");
    const Probe<KeyAt> probe{key, HashOf(key), &keyAt};
    const auto found = m_Slots.find(probe);
    if (found != m_Slots.end()) {
      if (replace) found->position = static_cast<std::uint32_t>(position);
      return found->position;
    }
    m_Slots.insert(Slot{static_cast<std::uint32_t>(position), probe.hash});
    return position;
  }

  Slots m_Slots;
};

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_KEY_INDEX_H_
