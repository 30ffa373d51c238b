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

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ryx {

// The language the dictionary side falls back to, as its directory is named.
inline constexpr char kFallbackDictionaryLanguage[] = "EN";

// The suffix of a dictionary file (compared as written: the library opens
// the name it builds).
inline constexpr std::string_view kDictionarySuffix = ".lang";

// The file name of the texts every application of a directory shares.
inline constexpr std::string_view kCommonDictionaryName = "(Common)";

// The upper-case form of `text` as the dictionary side names its
// directories (the platform's UTF-8 upper-casing). Null gives "".
std::string DictionaryUpperCase(const char* text);

// The directory of a language and an optional country, both already
// upper-cased: "FR" or "FR-CA". "" for an empty language, with or without a
// country.
std::string DictionaryDirectory(std::string_view iso, std::string_view country);

// The directory the most specific layer of a request lies in: the language
// and the country upper-cased (DictionaryUpperCase), then
// DictionaryDirectory. Null parts are empty.
//
//   ("fr", "ca") -> "FR-CA"   ("zh", null) -> "ZH"
std::string RequestDirectory(const char* language, const char* country);

// The language and country of a directory name as every request made from a
// locale string reads it (the inverse of DictionaryDirectory): split at the
// first "-" (a language from a locale never holds one). nullopt for a name no
// request reads: empty, ".", "..", with a "/" or "\", an empty language, or
// not its own upper case.
//
//   "FR-CA" -> (FR, CA)   "ZH" -> (ZH, "")   "fr" -> nullopt
struct DictionaryDirectoryName {
  std::string iso;
  std::string country;
};
std::optional<DictionaryDirectoryName> ParseDictionaryDirectory(
    std::string_view name);

// The directory the most specific layer of the request CRyXlate::GetBundle
// makes for `locale` lies in (when no bundle serves it): RequestDirectory of
// DictionaryRequestOf. Throws std::bad_alloc.
//
//   "fr_CA" -> "FR-CA"   "fr-CAN" -> "FR"   "zh-Hant-TW" -> "ZH-TW"
std::string LocaleDirectory(const std::string& locale);

// The locale string that spells the directory `name`: the language in ASCII
// lower case, then "-" and the country; "" when ParseDictionaryDirectory
// fails. Whether that locale reads `name` is DictionaryDirectoryLocale's
// answer.
//
//   "FR-CA" -> "fr-CA"   "FR-CAN" -> "fr-CAN"   "fr" -> ""
std::string DictionaryDirectorySpelling(std::string_view name);

// The locale string that makes CRyXlate::GetBundle read the directory `name`
// (when no bundle serves it): the language in ASCII lower case, then "-" and
// the country. "" when no locale string reads it: ParseDictionaryDirectory
// fails, or the locale's request (DictionaryRequestOf) names another
// directory ("FR-CAN", "ZH-HANT-TW" are read only through GetLanguage).
//
//   "FR-CA" -> "fr-CA"   "DE" -> "de"   "FR-CAN" -> ""
std::string DictionaryDirectoryLocale(std::string_view name);

// The application a dictionary file called `fileName` (no directory part)
// holds texts for: the name less kDictionarySuffix, "" for
// kCommonDictionaryName. nullopt when the name does not end in the suffix
// or is the suffix alone.
//
//   "App.lang" -> "App"   "(Common).lang" -> ""   "App.txt" -> nullopt
std::optional<std::string> ParseDictionaryFileName(std::string_view fileName);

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
