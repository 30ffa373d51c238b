// SPDX-License-Identifier: Apache-2.0
// CharPtrHashSet: a hash set of C strings that owns its texts.
#ifndef RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
#define RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_

#include <boost/unordered/unordered_flat_set.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "bundle/char_ptr_with_hash.h"
#include "common/text_arena.h"
#include "rules/ascii_case.h"
#include "rules/seeded_text_hash.h"

// A text to find in a CharPtrHashSet, with its length and its placement
// (CharPtrTextHash::OfText) computed once by the caller. Keeps `text` (not
// copied); no NUL byte within `length`.
struct PlacedText {
  const char* text;
  std::size_t length;
  uint64_t placement;
};

// Places a held text or a PlacedText by the seeded hash of its bytes with
// ASCII letters folded, whatever `CaseSensitive` says (texts equal by either
// rule get one value): a bundle reader hashes each key once for the interned
// keys and for its table. Never throws.
template <bool CaseSensitive>
struct CharPtrTextHash {
  using is_transparent = void;
  using is_avalanching = void;
  std::size_t operator()(const char* text) const {
    return OfText(text, std::strlen(text));
  }
  std::size_t operator()(const PlacedText& text) const {
    return static_cast<std::size_t>(text.placement);
  }
  // The value of the `length` bytes at `text`.
  static std::size_t OfText(const char* text, std::size_t length) {
    return static_cast<std::size_t>(
        ryx::internal::SeededTextHash<true>(text, length));
  }
};

// Texts equal byte for byte (ASCII case ignored unless `CaseSensitive`).
// Never throws.
template <bool CaseSensitive>
struct CharPtrTextEqual {
  using is_transparent = void;
  bool operator()(const char* a, const char* b) const {
    return a == b || std::strcmp(a, b) == 0 ||
           (!CaseSensitive && ryx::AsciiCaseCompare(a, b) == 0);
  }
  bool operator()(const char* held, const PlacedText& text) const {
    // The held text is NUL-terminated, the placed one has no NUL byte: the
    // comparison stops at the shorter one.
    if (std::strncmp(held, text.text, text.length) == 0) {
      return held[text.length] == 0;
    }
    return !CaseSensitive &&
           ryx::AsciiEquals(std::string_view(held),
                            std::string_view(text.text, text.length));
  }
  bool operator()(const PlacedText& text, const char* held) const {
    return (*this)(held, text);
  }
};

// A set of texts it copies into its own store and keeps until it is
// destroyed. Elements are placed by CharPtrTextHash, so texts that share an
// sdbm value cannot crowd one place; the texts themselves never move.
// `Terminator` must be NUL. Filled by one thread at a time; searches from many
// threads need no lock while nobody inserts.
template <bool CaseSensitive, char Terminator>
class CharPtrHashSet {
  static_assert(Terminator == 0, "only NUL-terminated texts are held");
  using Set =
      boost::unordered_flat_set<const char*, CharPtrTextHash<CaseSensitive>,
                                CharPtrTextEqual<CaseSensitive>>;

 public:
  CharPtrHashSet() = default;
  CharPtrHashSet(const CharPtrHashSet&) = delete;
  CharPtrHashSet& operator=(const CharPtrHashSet&) = delete;

  std::size_t size() const { return m_Set.size(); }

  // The held text equal to `text`, or null.
  const char* Find(const PlacedText& text) const {
    const auto found = m_Set.find(text);
    return found != m_Set.end() ? *found : nullptr;
  }
  // The held text equal to `text`, copied in first when there is none.
  // With `tryNext`, the text stored right after the one interned last is
  // compared with `text` (its bytes) before the search: texts interned in
  // the order first seen and asked for in that order again (a file read
  // again) are found there. The answer is the same either way. Throws
  // std::bad_alloc, leaving the set as it was.
  const char* Intern(const PlacedText& text, bool tryNext = true) {
    const std::string_view bytes(text.text, text.length);
    // Every text of the store is an element, so one of the same bytes is
    // the one the search would find, whatever `CaseSensitive` says.
    if (tryNext) {
      if (const char* next = m_Last.Match(m_Texts, bytes)) {
        return m_Last.HandOut(next, text.length);
      }
    }
    // A held text equal by ASCII case alone has the same length.
    if (const char* held = Find(text)) return m_Last.HandOut(held, text.length);
    return m_Last.HandOut(ryx::StoreAndInsert(m_Texts, m_Set, bytes),
                          text.length);
  }

 private:
  Set m_Set;
  ryx::TextArena m_Texts;
  ryx::NextStoredText m_Last;  // the text interned last
};

#endif  // RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
