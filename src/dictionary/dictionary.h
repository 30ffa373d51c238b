// Dictionary: the case-insensitive ordered map of a dictionary translator.
#ifndef RYXLATE_DICTIONARY_DICTIONARY_H_
#define RYXLATE_DICTIONARY_DICTIONARY_H_

#include <map>
#include <string>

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

#endif  // RYXLATE_DICTIONARY_DICTIONARY_H_
