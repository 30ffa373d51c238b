// SPDX-License-Identifier: Apache-2.0
// CharPtrHashSet: a hash set of CharPtrWithHash keys that owns its texts.
#ifndef RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
#define RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_

#include <boost/unordered/unordered_flat_set.hpp>
#include <cstdlib>
#include <vector>

#include "bundle/char_ptr_with_hash.h"
#include "bundle/seeded_key_hash.h"

// Every element points to a text made with strdup; the destructor frees them
// only after the set no longer refers to them. Elements are placed by
// SeededKeyHash, so texts that share a hash value cannot crowd one place, and
// are held in one flat array (the texts themselves never move), so a search
// walks no chain of nodes.
template <bool CaseSensitive, char Terminator>
class CharPtrHashSet
    : public boost::unordered_flat_set<
          CharPtrWithHash<CaseSensitive, Terminator>,
          SeededKeyHash<CharPtrWithHash<CaseSensitive, Terminator>>,
          SeededKeyEqual<CharPtrWithHash<CaseSensitive, Terminator>>> {
 public:
  CharPtrHashSet() = default;
  CharPtrHashSet(const CharPtrHashSet&) = delete;
  CharPtrHashSet& operator=(const CharPtrHashSet&) = delete;

  ~CharPtrHashSet() {
    std::vector<const char*> texts;
    texts.reserve(this->size());
    for (const auto& key : *this) texts.push_back(key.text());
    this->clear();
    for (const char* text : texts) std::free(const_cast<char*>(text));
  }
};

#endif  // RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
