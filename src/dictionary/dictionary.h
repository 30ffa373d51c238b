// Dictionary: the case-insensitive ordered map of a dictionary translator.
#ifndef RYXLATE_DICTIONARY_DICTIONARY_H_
#define RYXLATE_DICTIONARY_DICTIONARY_H_

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "rules/ascii_case.h"

// Orders strings byte by byte ignoring the case of ASCII letters (a NUL
// byte ends a text), comparing eight bytes at a time.
// Transparent: a map keyed by std::string is searched with a string_view or
// a C string as it stands, so a lookup builds no temporary key; with a
// string_view the length of the caller's text is taken once per search.
struct StringILess {
  using is_transparent = void;

  bool operator()(const std::string& a, const std::string& b) const {
    return Less(a.data(), a.size(), b.data(), b.size());
  }
  bool operator()(std::string_view a, const std::string& b) const {
    return Less(a.data(), a.size(), b.data(), b.size());
  }
  bool operator()(const std::string& a, std::string_view b) const {
    return Less(a.data(), a.size(), b.data(), b.size());
  }
  bool operator()(const char* a, const std::string& b) const {
    return Less(a, std::strlen(a), b.data(), b.size());
  }
  bool operator()(const std::string& a, const char* b) const {
    return Less(a.data(), a.size(), b, std::strlen(b));
  }

 private:
  static bool Less(const char* a, std::size_t aLength, const char* b,
                   std::size_t bLength) {
    return ryx::internal::AsciiCaseOrder(a, aLength, b, bLength) < 0;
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
