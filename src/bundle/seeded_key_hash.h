// SeededKeyHash: where the bundle side's hash containers place their keys.
//
// A key's own sdbm value (CharPtrWithHash::hashValue) is easy to steer:
// texts that share one value are easy to make, and joining two such texts
// gives four, then eight, and so on. A bundle file or a caller's keys made
// that way would put every key in one bucket and make each insert and each
// lookup walk all of them. The containers therefore place keys by a seeded
// mix of the key's bytes alone (ASCII letters folded for case-insensitive
// keys). The seed is drawn once per process, so which texts share a
// bucket cannot be known in advance. The keys' own values are kept unchanged
// and still settle most unequal pairs in CharPtrWithHash::equal.
//
//   boost::unordered_set<Key, SeededKeyHash<Key>, SeededKeyEqual<Key>> set;
//   set.find(SeededKeyProbe<false>("Greeting"));  // no sdbm value needed
#ifndef RYXLATE_BUNDLE_SEEDED_KEY_HASH_H_
#define RYXLATE_BUNDLE_SEEDED_KEY_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bundle/char_ptr_with_hash.h"
#include "rules/ascii_case.h"

namespace ryx::internal {

// The process's three secret words.
struct KeyHashSeed {
  uint64_t words[3];
};

// Three words from the system's random source (getrandom); when that fails,
// words mixed from the clock, the process id and an address.
KeyHashSeed DrawKeyHashSeed();

// The seed, drawn at the first call (from any thread) and then fixed until
// the process ends; it has no destructor, so containers used while the
// process exits still find their keys.
inline const KeyHashSeed& TheKeyHashSeed() {
  static const KeyHashSeed seed = DrawKeyHashSeed();
  return seed;
}

// The 128-bit product of `a` and `b`, its two halves folded by xor.
inline uint64_t FoldedProduct(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// The eight bytes at `p`, letters folded when `FoldCase`.
template <bool FoldCase>
inline uint64_t LoadKeyWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return FoldCase ? FoldAsciiWord(word) : word;
}

// The four bytes at `p`.
inline uint64_t LoadKeyHalfWord(const char* p) {
  uint32_t half;
  std::memcpy(&half, p, 4);
  return half;
}

// The seeded hash of the `length` bytes at `text`, letters folded when
// `FoldCase`: sixteen bytes per step; the last one to sixteen bytes are read
// as two words that may overlap, which with the length still determine them.
template <bool FoldCase>
uint64_t SeededTextHash(const char* text, std::size_t length) {
  static_assert(sizeof(unsigned __int128) == 16, "a 128-bit product is needed");
  const KeyHashSeed& seed = TheKeyHashSeed();
  uint64_t h = seed.words[0] ^ length;
  std::size_t left = length;
  for (; left > 16; text += 16, left -= 16) {
    h = FoldedProduct(LoadKeyWord<FoldCase>(text) ^ seed.words[1],
                      LoadKeyWord<FoldCase>(text + 8) ^ h);
  }
  uint64_t a = 0;
  uint64_t b = 0;
  if (left > 8) {
    a = LoadKeyWord<FoldCase>(text);
    b = LoadKeyWord<FoldCase>(text + left - 8);
  } else if (left >= 4) {
    a = LoadKeyHalfWord(text) | (LoadKeyHalfWord(text + left - 4) << 32);
    if (FoldCase) a = FoldAsciiWord(a);
  } else if (left > 0) {
    const auto byte = [text](std::size_t i) {
      return uint64_t{static_cast<unsigned char>(text[i])};
    };
    a = byte(0) | (byte(left / 2) << 8) | (byte(left - 1) << 16);
    if (FoldCase) a = FoldAsciiWord(a);
  }
  h = FoldedProduct(a ^ seed.words[1], b ^ h);
  return FoldedProduct(h ^ seed.words[2], length ^ seed.words[0]);
}

}  // namespace ryx::internal

// A text to look up in a container placed by SeededKeyHash, with its
// placement hash computed once; `CaseSensitive` as the container's keys.
// Keeps `text` (not null, not copied). A lookup by a probe hashes its text
// with nothing else: the keys' own hash values are not needed to find them.
template <bool CaseSensitive>
class SeededKeyProbe {
 public:
  explicit SeededKeyProbe(const char* text)
      : m_Text(text),
        m_Length(std::strlen(text)),
        m_Placement(
            ryx::internal::SeededTextHash<!CaseSensitive>(text, m_Length)) {}

  const char* text() const { return m_Text; }
  std::size_t length() const { return m_Length; }
  std::size_t placement() const {
    return static_cast<std::size_t>(m_Placement);
  }

 private:
  const char* m_Text;
  std::size_t m_Length;
  uint64_t m_Placement;
};

// The hash function object of a container of `Key` (a CharPtrWithHash):
// equal keys (by Key::equal) get equal results, and a SeededKeyProbe of an
// equal text the same result as the key. A null text hashes as "". Never
// throws.
template <class Key>
struct SeededKeyHash;

template <bool CaseSensitive, char Terminator>
struct SeededKeyHash<CharPtrWithHash<CaseSensitive, Terminator>> {
  static_assert(Terminator == 0,
                "only NUL-terminated keys are hashed by their bytes");
  using is_transparent = void;
  std::size_t operator()(
      const CharPtrWithHash<CaseSensitive, Terminator>& key) const {
    const char* text = key.text() != nullptr ? key.text() : "";
    return static_cast<std::size_t>(
        ryx::internal::SeededTextHash<!CaseSensitive>(text, std::strlen(text)));
  }
  std::size_t operator()(const SeededKeyProbe<CaseSensitive>& probe) const {
    return probe.placement();
  }
};

// The equality of a container placed by SeededKeyHash: Key::equal between
// keys; between a key and a probe, their texts (ASCII case ignored unless
// `CaseSensitive`). Never throws.
template <class Key>
struct SeededKeyEqual;

template <bool CaseSensitive, char Terminator>
struct SeededKeyEqual<CharPtrWithHash<CaseSensitive, Terminator>> {
  using Key = CharPtrWithHash<CaseSensitive, Terminator>;
  using Probe = SeededKeyProbe<CaseSensitive>;
  using is_transparent = void;
  bool operator()(const Key& a, const Key& b) const {
    return typename Key::equal()(a, b);
  }
  bool operator()(const Probe& probe, const Key& key) const {
    const char* text = key.text();
    if (text == nullptr) return false;
    if (std::strcmp(probe.text(), text) == 0) return true;
    return !CaseSensitive && ryx::AsciiCaseCompare(probe.text(), text) == 0;
  }
  bool operator()(const Key& key, const Probe& probe) const {
    return (*this)(probe, key);
  }
};

#endif  // RYXLATE_BUNDLE_SEEDED_KEY_HASH_H_
