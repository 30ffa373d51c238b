// CharPtrWithHash: a non-owning C-string key with its hash computed once.
//
// Every hash container of the bundle side is keyed by one of these, so a
// lookup hashes its key once and compares texts only when hashes match.
//
//   CharPtrWithHash<false, (char)0> key("Greeting");   // case-insensitive
//   table.find(key);
#ifndef RYXLATE_BUNDLE_CHAR_PTR_WITH_HASH_H_
#define RYXLATE_BUNDLE_CHAR_PTR_WITH_HASH_H_

#include <cstdint>
#include <cstring>

#include "common/ascii_case.h"

// `CaseSensitive` true: hash over the raw bytes, texts compared with strcmp;
// false: 'A' to 'Z' folded to 'a' to 'z' for hashing, an ASCII case-insensitive comparison.
// `Terminator` is the end-of-text character; only NUL is used.
template <bool CaseSensitive, char Terminator>
class CharPtrWithHash {
 public:
  // Keeps `text` (not copied; may be null, which hashes to 0).
  CharPtrWithHash(const char* text)  // NOLINT: implicit by design
      : m_Text(text), m_Hash(Hash(text)) {}
  CharPtrWithHash(const char* text, uint64_t hash) : m_Text(text), m_Hash(hash) {}

  const char* text() const { return m_Text; }
  uint64_t hashValue() const { return m_Hash; }

  // The sdbm hash: h = h * 65599 + byte, over unsigned bytes, 64-bit wrap.
  static uint64_t Hash(const char* text) {
    uint64_t h = 0;
    if (text == nullptr) return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
         *p != static_cast<unsigned char>(Terminator); ++p) {
      h = Extend(h, *p);
    }
    return h;
  }

  // The hash of a text extended by the byte `c`: Hash of a prefix, extended
  // by the next byte, is Hash of the longer prefix.
  static uint64_t Extend(uint64_t h, unsigned char c) {
    if (!CaseSensitive && c >= 0x41 && c <= 0x5A) c += 0x20;
    return h * 65599u + c;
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
      return CaseSensitive ? std::strcmp(a.m_Text, b.m_Text) == 0
                           : ryx::AsciiCaseCompare(a.m_Text, b.m_Text) == 0;
    }
  };

 private:
  const char* m_Text;
  uint64_t m_Hash;
};

#endif  // RYXLATE_BUNDLE_CHAR_PTR_WITH_HASH_H_
