// SPDX-License-Identifier: Apache-2.0
#include "rules/bundle_names.h"

#include "rules/ascii_case.h"

namespace ryx {

std::optional<BundleFileNameParts> SplitBundleFileName(
    std::string_view fileName) {
  if (!AsciiEndsWith(fileName, kBundleSuffix)) return std::nullopt;
  const std::string_view stem =
      fileName.substr(0, fileName.size() - kBundleSuffix.size());
  // The first "_" is the split, so "App_fr_CA" gives "App" and "fr_CA". Without one, find returns
  // npos, substr takes the whole stem and the locale stays an empty view.
  const std::size_t underscore = stem.find('_');
  BundleFileNameParts parts;
  parts.bundle = stem.substr(0, underscore);
  if (underscore != std::string_view::npos) {
    parts.locale = stem.substr(underscore + 1);
  }
  return parts;
}

std::optional<BundleFileName> ParseBundleFileName(std::string_view fileName) {
  const auto parts = SplitBundleFileName(fileName);
  if (!parts) return std::nullopt;
  return BundleFileName{std::string(parts->bundle), std::string(parts->locale)};
}

std::string BundleLocaleAlias(std::string_view locale) {
  // The size test must come first, since it keeps locale[2] in range. "fil_PH" stops here because
  // its third character is "l".
  if (locale.size() <= 2 || locale[2] != '_') return std::string();
  std::string alias(locale);
  for (std::size_t i = 2; i < alias.size(); ++i) {
    if (alias[i] == '_') alias[i] = '-';
  }
  return alias;
}

std::string HyphenSpelling(std::string_view locale) {
  std::string spelling(locale);
  for (char& c : spelling) {
    if (c == '_') c = '-';
  }
  return spelling;
}

namespace {

bool HasPathByte(std::string_view text) {
  // The explicit length 2 keeps the NUL in the search set; built from the bare literal, the view
  // would end after "/".
  return text.find_first_of(std::string_view("/\0", 2)) !=
         std::string_view::npos;
}

}  // namespace

std::string BundleFileNameOf(std::string_view bundle, std::string_view locale) {
  // A "_" in the bundle would move the split: "My_App" would read back as bundle "My", locale
  // "App". The locale may contain "_", being everything after the first one.
  if (bundle.empty() || bundle.find('_') != std::string_view::npos ||
      HasPathByte(bundle) || HasPathByte(locale)) {
    return std::string();
  }
  std::string name(bundle);
  if (!locale.empty()) {
    name += '_';
    name += locale;
  }
  name += kBundleSuffix;
  return name;
}

}  // namespace ryx
