/*
 * Finds language and country by separator positions and part lengths alone, without checking which
 * characters the parts hold.
 */
#include "common/locale_split.h"

int SplitLocale(const std::string& locale, std::string& language,
                std::string& country) {
  language.clear();
  country.clear();
  if (locale.empty()) return 0;
  std::string::size_type p = locale.find('-');
  if (p == std::string::npos) p = locale.find('_');
  if (p == std::string::npos) {
    language = locale;
    return 1;
  }
  language = locale.substr(0, p);
  // Only "-" is sought from here on: "zh_Hant_TW" leaves "Hant_TW", seven characters, so no
  // country.
  const std::string::size_type q = locale.find('-', p + 1);
  if (q == std::string::npos) {
    if (locale.size() - p - 1 != 2) return 1;
    country = locale.substr(p + 1, 2);
    return 2;
  }
  if (q - p - 1 == 2) {
    country = locale.substr(p + 1, 2);
    return 2;
  }
  // For "zh-Hant-TW" q is 7 and the rest, "TW", is taken.
  const std::string::size_type end = locale.find('-', q + 1);
  country = locale.substr(q + 1, end == std::string::npos ? std::string::npos
                                                          : end - q - 1);
  return 2;
}
