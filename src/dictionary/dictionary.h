// Dictionary: the case-insensitive ordered map of a dictionary translator.
#ifndef RYXLATE_DICTIONARY_DICTIONARY_H_
#define RYXLATE_DICTIONARY_DICTIONARY_H_

#include <map>
#include <string>
#include <utility>

#include "common/ascii_case.h"

// Orders strings byte by byte ignoring the case of ASCII letters.
// Transparent: a map keyed by std::string is searched with a C string as it
// stands, so a lookup builds no temporary key.
struct StringILess {
  using is_transparent = void;

  bool operator()(const std::string& a, const std::string& b) const {
    return ryx::AsciiCaseCompare(a.c_str(), b.c_str()) < 0;
  }
  bool operator()(const char* a, const std::string& b) const {
    return ryx::AsciiCaseCompare(a, b.c_str()) < 0;
  }
  bool operator()(const std::string& a, const char* b) const {
    return ryx::AsciiCaseCompare(a.c_str(), b) < 0;
  }
};

// Key (owned) to pooled text. Keys that differ only in case are one entry,
// which keeps the spelling of its first insertion.
using Dictionary = std::map<std::string, const char*, StringILess>;

// Stores `text` under `key` with one descent of the tree: a key present in
// any letter case keeps its spelling and gets the new text; a new key is
// inserted where the search ended.
inline void StoreEntry(Dictionary& dictionary, std::string&& key, const char* text) {
  const auto at = dictionary.lower_bound(key);
  if (at != dictionary.end() && !dictionary.key_comp()(key, at->first)) {
    at->second = text;
  } else {
    dictionary.emplace_hint(at, std::move(key), text);
  }
}

#endif  // RYXLATE_DICTIONARY_DICTIONARY_H_
