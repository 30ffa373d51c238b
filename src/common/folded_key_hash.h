// The hash of the case-insensitive tables: a seeded hash of a key's bytes
// with the ASCII letters folded.
//
// Keys come from translators' files and from hosts, so an attacker may pick
// them. A table hashed by a fixed, weak function can be fed keys that all
// share one hash value, and every lookup and insertion then walks all of
// them. Here the bytes go through XXH3, a strong 64-bit hash, under a seed
// drawn once per process from the system's random source, so that no list
// of keys collides in every process.
//
//   boost::unordered_flat_map<std::string, V, ryx::FoldedKeyHash,
//                             ryx::FoldedKeyEqual> table;
//   table.find(std::string_view("TITLE"));  // finds "Title"
#ifndef RYXLATE_COMMON_FOLDED_KEY_HASH_H_
#define RYXLATE_COMMON_FOLDED_KEY_HASH_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rules/ascii_case.h"

namespace ryx {

// The process's seed, drawn at the first call; the same for the life of the
// process. Thread-safe; never throws (without a random source it mixes the
// clock and an address).
uint64_t FoldedHashSeed() noexcept;

// The 64-bit hash of `text` under `seed`, 'A' to 'Z' read as 'a' to 'z'
// (every other byte as it is), so that texts equal but for the case of ASCII
// letters hash alike. Any length; allocates nothing.
uint64_t FoldedHash(std::string_view text, uint64_t seed) noexcept;

// The 64-bit hash of the bytes of `text` as they are, under `seed` (the hash
// of case-sensitive tables). Any length; allocates nothing.
uint64_t SeededHash(std::string_view text, uint64_t seed) noexcept;

// FoldedHash under the process's seed, for hash containers. Transparent: a
// table keyed by std::string is searched with a string_view or a C string
// as it stands.
struct FoldedKeyHash {
  using is_transparent = void;
  using is_avalanching = void;  // the container needs no mixing of its own
  std::size_t operator()(std::string_view text) const noexcept {
    static const uint64_t seed = FoldedHashSeed();
    return static_cast<std::size_t>(FoldedHash(text, seed));
  }
};

// Equality ignoring the case of ASCII letters (ryx::AsciiEquals). Transparent.
struct FoldedKeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    return AsciiEquals(a, b);
  }
};

}  // namespace ryx

#endif  // RYXLATE_COMMON_FOLDED_KEY_HASH_H_
