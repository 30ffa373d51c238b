// SPDX-License-Identifier: Apache-2.0
// The names of the dictionary files a translator reads below its base
// directory.
//
// A request (application, language, country) reads up to four files, from
// the most general to the most specific, each over what the earlier left:
//   LANG/(Common).lang, LANG/App.lang, LANG-CTRY/(Common).lang,
//   LANG-CTRY/App.lang
// with LANG and CTRY upper-cased.
#ifndef RYXLATE_RULES_DICTIONARY_NAMES_H_
#define RYXLATE_RULES_DICTIONARY_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

namespace ryx {

// The language the dictionary side falls back to, as its directory is named.
inline constexpr std::string_view kFallbackDictionaryLanguage = "EN";

// The upper-case form of `text` as the dictionary side names its
// directories (the platform's UTF-8 upper-casing). Null gives "".
std::string DictionaryUpperCase(const char* text);

// The directory of a language and an optional country, both already
// upper-cased: "FR" or "FR-CA". "" for an empty language, with or without a
// country.
std::string DictionaryDirectory(std::string_view iso, std::string_view country);

// The name of one dictionary file relative to the base directory: the
// directory, "/", the application or "(Common)" when it is empty, ".lang".
// "" when the directory is empty (the file would lie in the base directory
// itself) or when the directory or the application would lead out of the
// base (a "/" or "\" in either, or a directory "." or ".."): such a file is
// never read.
std::string DictionaryFileName(std::string_view directory,
                               std::string_view application);

// The names of the files a request reads, in reading order; `iso` and
// `country` upper-cased already. Two names without a country, four with
// one; a name that would lead out of the base is "" (see DictionaryFileName).
//
//   ("App", "FR", "CA") -> {"FR/(Common).lang", "FR/App.lang",
//                           "FR-CA/(Common).lang", "FR-CA/App.lang"}
std::vector<std::string> DictionaryFileNames(std::string_view application,
                                             std::string_view iso,
                                             std::string_view country);

}  // namespace ryx

#endif  // RYXLATE_RULES_DICTIONARY_NAMES_H_
