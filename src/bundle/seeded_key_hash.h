// SPDX-License-Identifier: Apache-2.0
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
//   boost::unordered_flat_set<Key, SeededKeyHash<Key>, SeededKeyEqual<Key>>
//   set; set.find(SeededKeyProbe<false>("Greeting"));  // no sdbm value needed
#ifndef RYXLATE_BUNDLE_SEEDED_KEY_HASH_H_
#define RYXLATE_BUNDLE_SEEDED_KEY_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bundle/char_ptr_with_hash.h"
#include "rules/ascii_case.h"
#include "rules/seeded_text_hash.h"

// A text to look up in a container placed by SeededKeyHash, with its
// placement hash computed once; `CaseSensitive` as the container's keys.
// Keeps `text` (not copied). A lookup by a probe hashes its text
// with nothing else: the keys' own hash values are not needed to find them.
template <bool CaseSensitive>
class SeededKeyProbe {
 public:
  explicit SeededKeyProbe(const char* text)
      : SeededKeyProbe(text, std::strlen(text)) {}
  // The same for the `length` bytes at `text`, which hold no NUL and need
  // not be followed by one (a part of a longer text); `text` may be null
  // when `length` is 0.
  SeededKeyProbe(const char* text, std::size_t length)
      : m_Text(text),
        m_Length(length),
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
  using is_avalanching = void;  // the containers need no mixing of their own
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
// `CaseSensitive`), the probe's by its length. Never throws.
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
    // Both stop at the key's NUL, a byte the probe's text does not hold, so
    // text[n] is read only when the key is at least n bytes long.
    const std::size_t n = probe.length();
    // An empty probe's text may be null (an empty std::string_view's).
    if (n == 0) return text[0] == '\0';
    if (std::strncmp(text, probe.text(), n) == 0) return text[n] == '\0';
    return !CaseSensitive &&
           ryx::AsciiCaseCompareN(text, probe.text(), n) == 0 &&
           text[n] == '\0';
  }
  bool operator()(const Key& key, const Probe& probe) const {
    return (*this)(probe, key);
  }
};

#endif  // RYXLATE_BUNDLE_SEEDED_KEY_HASH_H_
