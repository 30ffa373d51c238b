// SPDX-License-Identifier: Apache-2.0
// The translation table of one bundle file and the set of keys a translator
// has already reported missing.
#ifndef RYXLATE_BUNDLE_TRANSLATION_TABLE_H_
#define RYXLATE_BUNDLE_TRANSLATION_TABLE_H_

#include <boost/unordered_map.hpp>
#include <boost/unordered_set.hpp>
#include <string>

#include "bundle/char_ptr_with_hash.h"
#include "bundle/seeded_key_hash.h"

// A key of a translation table: ASCII-case-insensitive, pointing at an
// interned text (getCachedKey), never owned by the table.
using TranslationKey = CharPtrWithHash<false, '\0'>;
// A text to find in a table or set below without its key's hash value.
using TranslationProbe = SeededKeyProbe<false>;

// Message key to message text (unescaped UTF-8). The stored key keeps the
// spelling of its first occurrence in the file.
// Keys are placed by SeededKeyHash, so keys that share a hash value cannot
// crowd one bucket.
using TranslationTable = boost::unordered_map<TranslationKey, std::string,
                                              SeededKeyHash<TranslationKey>,
                                              SeededKeyEqual<TranslationKey>>;

// Keys already reported as not found, ignoring ASCII case.
using MissingKeySet =
    boost::unordered_set<TranslationKey, SeededKeyHash<TranslationKey>,
                         SeededKeyEqual<TranslationKey>>;

#endif  // RYXLATE_BUNDLE_TRANSLATION_TABLE_H_
