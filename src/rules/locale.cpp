// SPDX-License-Identifier: Apache-2.0
#include "rules/locale.h"

#include <algorithm>

// Takes locale names apart and builds them up for dictionary requests and bundle lookups.
// DictionaryRequestOf relies on SplitLocale, and LocaleFallbackChain cuts its entries at the
// lengths ParentLocaleLengths returns. SplitLocale clears both outputs before it reads the locale,
// so neither may be the same string as the input.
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
  const std::string::size_type q = locale.find('-', p + 1);
  // Only "-" is looked for as the second separator, so "zh_Hant_TW" leaves the seven characters
  // "Hant_TW", which are no country.
  if (q == std::string::npos) {
    if (locale.size() - p - 1 != 2) return 1;
    country = locale.substr(p + 1, 2);
    return 2;
  }
  if (q - p - 1 == 2) {
    country = locale.substr(p + 1, 2);
    return 2;
  }
  const std::string::size_type end = locale.find('-', q + 1);
  country = locale.substr(
      q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
  return 2;
}

namespace ryx {

std::vector<std::size_t> ParentLocaleLengths(std::string_view locale) {
  // For an empty text, size() - 1 below would wrap around.
  if (locale.empty()) return {};
  // One pass over the text, so a long locale costs linear time.
  const std::size_t firstDash = std::min(locale.find('-'), locale.size());
  std::vector<std::size_t> lengths;
  // Stopping before index 0 leaves out a leading separator. In "a-b_c" the "_" at 3 lies past the
  // first dash at 1, so it is passed over.
  for (std::size_t i = locale.size() - 1; i > 0; --i) {
    const char c = locale[i];
    if (c == '-' || (c == '_' && i < firstDash)) lengths.push_back(i);
  }
  lengths.push_back(0);
  return lengths;
}

std::vector<std::string> LocaleFallbackChain(std::string_view locale) {
  std::vector<std::string> chain{std::string(locale)};
  for (const std::size_t length : ParentLocaleLengths(locale)) {
    chain.emplace_back(locale.substr(0, length));
  }
  return chain;
}

DictionaryRequest DictionaryRequestOf(const std::string& locale) {
  DictionaryRequest request;
  // At 0 both parts are empty, so only the language needs a default.
  if (SplitLocale(locale, request.language, request.country) == 0) {
    request.language = std::string(kDefaultRequestLanguage);
  }
  return request;
}

std::string BundleLocaleOf(const char* language, const char* country) {
  std::string locale = language != nullptr && *language != 0
                           ? std::string(language)
                           : std::string(kDefaultRequestLanguage);
  if (country != nullptr && *country != 0) {
    locale += '-';
    locale += country;
  }
  return locale;
}

}  // namespace ryx
