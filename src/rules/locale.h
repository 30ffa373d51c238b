// SPDX-License-Identifier: Apache-2.0
// Locale names: splitting a locale into a language and a country, and the
// parent locales a bundle lookup falls back to.
#ifndef RYXLATE_RULES_LOCALE_H_
#define RYXLATE_RULES_LOCALE_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Splits `locale` at its first "-" (or, when it has none, its first "_") into
// `language` and `country`, and returns how many parts were found: 0 for an
// empty locale, 1 for a language alone, 2 with a country. A two-character
// part after the separator is the country; a longer one (a script code) is
// skipped and the part after the next "-" is the country. No case changes.
// Keeps no state; safe from any thread.
//
//   "fr" -> 1 (fr)   "fr_CA" -> 2 (fr, CA)   "zh-Hant-TW" -> 2 (zh, TW)
//   "fr-CAN" -> 1 (fr)   "zh_Hant_TW" -> 1 (zh)   "" -> 0
int SplitLocale(const std::string& locale, std::string& language,
                std::string& country);

namespace ryx {

// The lengths of the parent locales of `locale`, in the order a bundle lookup
// tries them after the locale itself: longest first, ending with 0 (the
// default locale). A parent ends before a "-" or, before the first "-" (in
// the whole locale when it has none), before a "_"; a separator at the very
// start makes no parent of its own. An empty locale has no parents. Each
// parent is thus the last one cut at its last "-", else at its last "_".
//
//   "zh_Hant-TW" -> {7, 2, 0}   "fr" -> {0}   "a-b_c" -> {1, 0}   "" -> {}
std::vector<std::size_t> ParentLocaleLengths(std::string_view locale);

// The locales a bundle lookup of `locale` tries, in order: the locale itself,
// then its parents (ParentLocaleLengths); the last is always "".
//
//   "fr-CA" -> {"fr-CA", "fr", ""}   "" -> {""}
std::vector<std::string> LocaleFallbackChain(std::string_view locale);

// The language a request that names none asks for, on either side.
inline constexpr char kDefaultRequestLanguage[] = "en";

// What a dictionary translator is asked for: a language and a country ("" for
// none), as given, not yet upper-cased.
struct DictionaryRequest {
  std::string language;
  std::string country;
};

// The dictionary request CRyXlate::GetBundle makes for `locale` when no bundle
// serves it: the parts of SplitLocale, and kDefaultRequestLanguage with no
// country for an empty locale. Keeps no state; throws std::bad_alloc.
//
//   "fr_CA" -> (fr, CA)   "fr-CAN" -> (fr, "")   "zh-Hant-TW" -> (zh, TW)
//   "zh_Hant_TW" -> (zh, "")   "" -> (en, "")
DictionaryRequest DictionaryRequestOf(const std::string& locale);

// The bundle locale CRyXlate::GetLanguage asks for: `language` (or
// kDefaultRequestLanguage when it is null or empty), then "-" and `country`
// when that is neither null nor empty. Throws std::bad_alloc.
//
//   ("fr", "CA") -> "fr-CA"   ("fr", null) -> "fr"   (null, "CA") -> "en-CA"
std::string BundleLocaleOf(const char* language, const char* country);

}  // namespace ryx

#endif  // RYXLATE_RULES_LOCALE_H_
