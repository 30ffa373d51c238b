// SPDX-License-Identifier: Apache-2.0
// The names of bundle files: which bundle and locale a ".properties" file of
// the resource directory serves, and the aliases the catalogue adds for them.
#ifndef RYXLATE_RULES_BUNDLE_NAMES_H_
#define RYXLATE_RULES_BUNDLE_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

namespace ryx {

// The suffix of a bundle file, compared ignoring ASCII case.
inline constexpr std::string_view kBundleSuffix = ".properties";

// The locale whose file serves a bundle name that has no default file.
inline constexpr std::string_view kDefaultSourceLocale = "en";

struct BundleFileName {
  std::string bundle;  // up to the first "_", case kept
  std::string locale;  // after it, up to the suffix; "" for the default file
};

// The bundle name and locale of a file called `fileName` (no directory part),
// or nullopt when the name does not end in ".properties" (ASCII case
// ignored). Keeps no state.
//
//   "App_fr_CA.properties" -> {"App", "fr_CA"}   "App.PROPERTIES" -> {"App",
//   ""}
//   "_fr.properties" -> {"", "fr"}   "App_fr.txt" -> nullopt
std::optional<BundleFileName> ParseBundleFileName(std::string_view fileName);

// The same split as views into `fileName` (which must outlive them), for the
// scan, which copies each part at most once. Allocates nothing.
struct BundleFileNameParts {
  std::string_view bundle;
  std::string_view locale;
};
std::optional<BundleFileNameParts> SplitBundleFileName(
    std::string_view fileName);

// The alias the catalogue registers beside a file of `locale` when no entry
// has it yet: a locale with "_" as its third character gets every "_" from
// there on replaced by "-" ("fr_CA" -> "fr-CA", "zh_Hant_TW" ->
// "zh-Hant-TW"); "" when the locale gets no alias.
std::string BundleLocaleAlias(std::string_view locale);

// `locale` with every "_" written "-", the spelling hosts often ask for a
// file's locale in ("fil_PH" -> "fil-PH"). The catalogue registers it for the
// file only when it is the file's alias (BundleLocaleAlias): not for
// "fil_PH", whose language is not two letters long.
std::string HyphenSpelling(std::string_view locale);

// The name of the file of `bundle` and `locale` (the inverse of
// ParseBundleFileName): the bundle, "_" and the locale unless it is empty,
// ".properties". "" when no file name gives them back: an empty bundle name
// (no request reaches it), a "_" in the bundle name, or a "/" or NUL in
// either. Throws std::bad_alloc.
//
//   ("App", "fr_CA") -> "App_fr_CA.properties"   ("App", "") ->
//   "App.properties"   ("My_App", "fr") -> ""
std::string BundleFileNameOf(std::string_view bundle, std::string_view locale);

}  // namespace ryx

#endif  // RYXLATE_RULES_BUNDLE_NAMES_H_
