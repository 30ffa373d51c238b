// SPDX-License-Identifier: Apache-2.0
// CharPtrHashSet: a hash set of CharPtrWithHash keys that owns its texts.
#ifndef RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_
#define RYXLATE_BUNDLE_CHAR_PTR_HASH_SET_H_

#include <boost/unordered_set.hpp>
#include <cstdlib>
#include <vector>

#include "bundle/char_ptr_with_hash.h"
#include "bundle/seeded_key_hash.h"

// Every element points to a text made with strdup; the destructor frees them
// only after the set no longer refers to them. Elements are placed by
// SeededKeyHash, so texts that share a hash value cannot crowd one bucket.
template <bool CaseSensitive, char Terminator>
class CharPtrHashSet
    : public boost::unordered_set<
          CharPtrWithHash<CaseSensitive, Terminator>,
          SeededKeyHash<CharPtrWithHash<CaseSensitive, Terminator>>,
          SeededKeyEqual<CharPtrWithHash<CaseSensitive, Terminator>>> {
 public:
  CharPtrHashSet() { this->max_load_factor(1.0f); }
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
