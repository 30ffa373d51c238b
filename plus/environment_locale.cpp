// SPDX-License-Identifier: Apache-2.0
// The host's locale from the environment, in gettext's order.
#include <cstdlib>
#include <string>
#include <string_view>

#include "RyXlatePlus.h"
#include "rules/bundle_names.h"

namespace ryx {
namespace {

constexpr std::string_view kEnglish = "en";

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool AllOf(std::string_view text, bool (*test)(char)) {
  for (char c : text) {
    if (!test(c)) return false;
  }
  return true;
}

// The value of `name`, or "" when it is unset.
std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// `name` without its "@modifier" and ".codeset": "fr_CA.UTF-8@euro" -> "fr_CA".
std::string_view Bare(std::string_view name) {
  name = name.substr(0, name.find('@'));
  return name.substr(0, name.find('.'));
}

bool IsCLocale(std::string_view name) {
  const std::string_view bare = Bare(name);
  return bare == "C" || bare == "POSIX";
}

// "language[_territory]" (or with "-") as the library's locale: the language
// in lower case, the territory in upper case, joined by "-" where the
// catalogue registers that spelling for a file ("fr-CA"), else by "_"
// ("fil_PH": a file App_fil_PH serves no "fil-PH"). Empty when `name` is not
// of that form: a language of 2 to 8 ASCII letters, a territory of two
// letters or three digits.
std::string Converted(std::string_view name) {
  const std::string_view bare = Bare(name);
  const std::size_t cut = bare.find_first_of("_-");
  const std::string_view language = bare.substr(0, cut);
  const std::string_view territory =
      cut == std::string_view::npos ? std::string_view() : bare.substr(cut + 1);
  if (language.size() < 2 || language.size() > 8 ||
      !AllOf(language, IsAsciiLetter)) {
    return std::string();
  }
  const bool territoryOk =
      cut == std::string_view::npos ||
      (territory.size() == 2 && AllOf(territory, IsAsciiLetter)) ||
      (territory.size() == 3 && AllOf(territory, IsAsciiDigit));
  if (!territoryOk) return std::string();
  std::string locale;
  locale.reserve(language.size() + 1 + territory.size());
  for (char c : language) locale += static_cast<char>(c | 0x20);
  if (!territory.empty()) {
    locale += '_';
    for (char c : territory) {
      locale += IsAsciiLetter(c) ? static_cast<char>(c & ~0x20) : c;
    }
  }
  std::string alias = BundleLocaleAlias(locale);
  return alias.empty() ? locale : alias;
}

// The first entry of LANGUAGE's colon-separated list that is not empty.
std::string_view FirstLanguageEntry(std::string_view list) {
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (!entry.empty()) return entry;
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return std::string_view();
}

}  // namespace

std::string LocaleFromEnvironment() {
  // The locale of the messages category: the first of these that is set and
  // not empty, else the C locale.
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = Variable(name);
    if (!locale.empty()) break;
  }
  if (locale.empty() || IsCLocale(locale)) return std::string(kEnglish);
  const std::string_view entry = FirstLanguageEntry(Variable("LANGUAGE"));
  if (!entry.empty() && !IsCLocale(entry)) {
    std::string fromList = Converted(entry);
    if (!fromList.empty()) return fromList;
  }
  std::string converted = Converted(locale);
  return converted.empty() ? std::string(kEnglish) : converted;
}

FallbackTranslator FallbackTranslator::FromEnvironment(
    const char* application) {
  const std::string locale = LocaleFromEnvironment();
  return FallbackTranslator(application, locale.c_str());
}

}  // namespace ryx
