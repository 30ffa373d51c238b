// Dictionary: the case-insensitive ordered map of a dictionary translator.
#ifndef RYXLATE_DICTIONARY_DICTIONARY_H_
#define RYXLATE_DICTIONARY_DICTIONARY_H_

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "rules/ascii_case.h"

// Key (owned) to pooled text. Keys that differ only in case are one entry,
// which keeps the spelling of its first insertion.
using Dictionary = std::map<std::string, const char*, StringILess>;

// Stores `text` under `key` with one descent of the tree: a key present in
// any letter case keeps its spelling and gets the new text; a new key is
// inserted where the search ended.
inline void StoreEntry(Dictionary& dictionary, std::string&& key,
                       const char* text) {
  const auto at = dictionary.lower_bound(key);
  if (at != dictionary.end() && !dictionary.key_comp()(key, at->first)) {
    at->second = text;
  } else {
    dictionary.emplace_hint(at, std::move(key), text);
  }
}

#endif  // RYXLATE_DICTIONARY_DICTIONARY_H_
