// SPDX-License-Identifier: Apache-2.0
// CharPtrWithHash: a non-owning C-string key with its hash computed once.
//
// Every hash container of the bundle side is keyed by one of these. The
// containers place keys by SeededKeyHash (bundle/seeded_key_hash.h), which
// keys with equal values cannot crowd; the stored value settles most unequal
// pairs before any text is compared.
//
//   CharPtrWithHash<false, '\0'> key("Greeting");   // case-insensitive
//   table.find(key);
#ifndef RYXLATE_BUNDLE_CHAR_PTR_WITH_HASH_H_
#define RYXLATE_BUNDLE_CHAR_PTR_WITH_HASH_H_

#include <cstdint>
#include <cstring>

#include "rules/ascii_case.h"

namespace ryx::internal {

// The sdbm multiplier and its powers, modulo 2^64.
constexpr uint64_t kSdbmP = 65599;
constexpr uint64_t kSdbmP2 = kSdbmP * kSdbmP;
constexpr uint64_t kSdbmP3 = kSdbmP2 * kSdbmP;
constexpr uint64_t kSdbmP4 = kSdbmP2 * kSdbmP2;

// The byte as hashed: 'A' to 'Z' folded to 'a' to 'z' when `FoldCase`.
template <bool FoldCase>
inline uint64_t SdbmByte(unsigned char c) {
  if (FoldCase && static_cast<unsigned char>(c - 'A') < 26u) c += 0x20;
  return c;
}

// The sdbm hash of the bytes [p, end), four bytes per step:
// h * P^4 + c0 * P^3 + c1 * P^2 + c2 * P + c3 is four single steps modulo
// 2^64, with a chain of dependent multiplications a quarter as long.
template <bool FoldCase>
inline uint64_t SdbmOfRange(const unsigned char* p, const unsigned char* end) {
  uint64_t h = 0;
  for (; end - p >= 4; p += 4) {
    h = h * kSdbmP4 +
        (SdbmByte<FoldCase>(p[0]) * kSdbmP3 +
         SdbmByte<FoldCase>(p[1]) * kSdbmP2) +
        (SdbmByte<FoldCase>(p[2]) * kSdbmP + SdbmByte<FoldCase>(p[3]));
  }
  for (; p != end; ++p) h = h * kSdbmP + SdbmByte<FoldCase>(*p);
  return h;
}

}  // namespace ryx::internal

// `CaseSensitive` true: hash over the raw bytes, texts compared with strcmp;
// false: 'A' to 'Z' folded to 'a' to 'z' for hashing, an ASCII case-insensitive
// comparison. `Terminator` is the end-of-text character; only NUL is used.
template <bool CaseSensitive, char Terminator>
class CharPtrWithHash {
 public:
  // Keeps `text` (not copied; may be null, which hashes to 0). Explicit, so
  // that no text is hashed by an unseen conversion.
  explicit CharPtrWithHash(const char* text)
      : m_Text(text), m_Hash(Hash(text)) {}
  CharPtrWithHash(const char* text, uint64_t knownHash)
      : m_Text(text), m_Hash(knownHash) {}

  const char* text() const { return m_Text; }
  uint64_t hashValue() const { return m_Hash; }

  // The sdbm hash: h = h * 65599 + byte, over unsigned bytes, 64-bit wrap.
  // The length is taken first, so the loop tests no byte for the terminator.
  static uint64_t Hash(const char* text) {
    if (text == nullptr) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    return ryx::internal::SdbmOfRange<!CaseSensitive>(p, p + Length(text));
  }

  // The hash of a text extended by the byte `c`: Hash of a prefix, extended
  // by the next byte, is Hash of the longer prefix.
  static uint64_t Extend(uint64_t h, unsigned char c) {
    return h * ryx::internal::kSdbmP +
           ryx::internal::SdbmByte<!CaseSensitive>(c);
  }

  // Returns the stored hash unchanged.
  struct hash {
    std::size_t operator()(const CharPtrWithHash& key) const {
      return static_cast<std::size_t>(key.m_Hash);
    }
  };

  // Equal hashes first, then equal texts.
  struct equal {
    bool operator()(const CharPtrWithHash& a, const CharPtrWithHash& b) const {
      if (a.m_Hash != b.m_Hash) return false;
      if (a.m_Text == b.m_Text) return true;
      if (a.m_Text == nullptr || b.m_Text == nullptr) return false;
      if (std::strcmp(a.m_Text, b.m_Text) == 0) return true;
      // Equal hashes mostly mean the same spelling, which the vectorised
      // strcmp settles; only other spellings are compared byte by byte.
      return !CaseSensitive && ryx::AsciiCaseCompare(a.m_Text, b.m_Text) == 0;
    }
  };

 private:
  // The number of bytes before the terminator.
  static std::size_t Length(const char* text) {
    if (Terminator == 0) return std::strlen(text);
    const char* end = std::strchr(text, Terminator);
    return end != nullptr ? static_cast<std::size_t>(end - text)
                          : std::strlen(text);
  }

  const char* m_Text;
  uint64_t m_Hash;
};

#endif  // RYXLATE_BUNDLE_CHAR_PTR_WITH_HASH_H_
