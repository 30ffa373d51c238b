// Splitting a locale string into a language and a country.
#ifndef RYXLATE_COMMON_LOCALE_SPLIT_H_
#define RYXLATE_COMMON_LOCALE_SPLIT_H_

#include <string>

// Splits `locale` at its first "-" (or, when it has none, its first "_") into
// `language` and `country`, and returns how many parts were found: 0 for an
// empty locale, 1 for a language alone, 2 with a country. A two-character
// part after the separator is the country; a longer one (a script code) is
// skipped and the part after the next "-" is the country. No case changes.
//
//   "fr" -> 1 (fr)   "fr_CA" -> 2 (fr, CA)   "zh-Hant-TW" -> 2 (zh, TW)
//   "fr-CAN" -> 1 (fr)   "zh_Hant_TW" -> 1 (zh)   "" -> 0
int SplitLocale(const std::string& locale, std::string& language,
                std::string& country);

#endif  // RYXLATE_COMMON_LOCALE_SPLIT_H_
