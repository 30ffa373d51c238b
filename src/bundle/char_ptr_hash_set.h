// SPDX-License-Identifier: Apache-2.0
// CharPtrHashSet: a hash set of C strings that owns its texts.
#ifndef RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
#define RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_

#include <boost/unordered/unordered_flat_set.hpp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bundle/char_ptr_with_hash.h"
#include "bundle/seeded_key_hash.h"
#include "common/seeded_text_hash.h"
#include "rules/ascii_case.h"

// Places a text, a CharPtrWithHash key or a SeededKeyProbe of the same case
// rule by the seeded hash of its bytes (ASCII letters folded unless
// `CaseSensitive`), as SeededKeyHash does. Never throws.
template <bool CaseSensitive>
struct CharPtrTextHash {
  using is_transparent = void;
  std::size_t operator()(const char* text) const {
    return static_cast<std::size_t>(
        ryx::internal::SeededTextHash<!CaseSensitive>(text, std::strlen(text)));
  }
  template <char Terminator>
  std::size_t operator()(
      const CharPtrWithHash<CaseSensitive, Terminator>& key) const {
    return (*this)(key.text() != nullptr ? key.text() : "");
  }
  std::size_t operator()(const SeededKeyProbe<CaseSensitive>& probe) const {
    return probe.placement();
  }
};

// Equal texts (ASCII case ignored unless `CaseSensitive`) among the same
// kinds as CharPtrTextHash. Never throws.
template <bool CaseSensitive>
struct CharPtrTextEqual {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const char* x = TextOf(a);
    const char* y = TextOf(b);
    if (x == y) return true;
    if (x == nullptr || y == nullptr) return false;
    return std::strcmp(x, y) == 0 ||
           (!CaseSensitive && ryx::AsciiCaseCompare(x, y) == 0);
  }

 private:
  static const char* TextOf(const char* text) { return text; }
  template <class Key>
  static const char* TextOf(const Key& key) {
    return key.text();
  }
};

// Every element points to a text made with strdup; the destructor frees them
// only after the set no longer refers to them. Elements are placed by the
// seeded hash of their bytes, so texts that share an sdbm value cannot crowd
// one place, and are held in one flat array of pointers (the texts
// themselves never move), so a search walks no chain of nodes. `Terminator`
// must be NUL.
template <bool CaseSensitive, char Terminator>
class CharPtrHashSet
    : public boost::unordered_flat_set<const char*,
                                       CharPtrTextHash<CaseSensitive>,
                                       CharPtrTextEqual<CaseSensitive>> {
  static_assert(Terminator == 0, "only NUL-terminated texts are held");

 public:
  CharPtrHashSet() = default;
  CharPtrHashSet(const CharPtrHashSet&) = delete;
  CharPtrHashSet& operator=(const CharPtrHashSet&) = delete;

  ~CharPtrHashSet() {
    std::vector<const char*> texts(this->begin(), this->end());
    this->clear();
    for (const char* text : texts) std::free(const_cast<char*>(text));
  }
};

#endif  // RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
