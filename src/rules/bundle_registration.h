// SPDX-License-Identifier: Apache-2.0
// How the catalogue of a resource directory registers its bundle files: the
// entries each file adds to its bundle, and the default entry a bundle
// without a default file takes from its English one.
//
// A bundle's entries are keyed by locale, compared ignoring ASCII case; the
// first file scanned for a locale keeps it. The library's catalogue and the
// tool's view of a directory both register through these, so they cannot
// disagree about which file serves a locale.
//
//   ryx::RegisterBundleFile(
//       "fr_CA", [&](std::string_view l) { return Has(l); },
//       [&](std::string_view l, bool isFile) { Add(l, isFile); });
//   // adds "fr_CA" (the file) and "fr-CA" (an alias of it), unless taken
//   ryx::RegisterBundleFileBy(
//       "fr_CA", [&](std::string_view l, bool isFile) { return TryAdd(l); });
#ifndef RYXLATE_RULES_BUNDLE_REGISTRATION_H_
#define RYXLATE_RULES_BUNDLE_REGISTRATION_H_

#include <optional>
#include <string>
#include <string_view>

#include "rules/bundle_names.h"

namespace ryx {

// Registers a bundle file of `locale` with its bundle, through
// `addIfFree(locale, isFile)`, which adds an entry unless the bundle has one
// for that locale already (ignoring ASCII case) and returns whether it
// added it. The file's own entry comes first (isFile true); only when it was
// added, an entry under the locale's alias (BundleLocaleAlias), if it has
// one, for the same file (isFile false). A file whose locale is taken adds
// nothing. Throws what the callback throws.
template <class AddIfFree>
void RegisterBundleFileBy(std::string_view locale, AddIfFree&& addIfFree) {
  if (!addIfFree(locale, true)) return;
  const std::string alias = BundleLocaleAlias(locale);
  if (!alias.empty()) addIfFree(std::string_view(alias), false);
}

// The same with the question and the addition apart: `isTaken(locale)`
// tells whether the bundle has an entry for a locale already (ignoring ASCII
// case); `add(locale, isFile)` adds one, and must make `isTaken` see it.
// Throws what the callbacks throw.
template <class IsTaken, class Add>
void RegisterBundleFile(std::string_view locale, IsTaken&& isTaken, Add&& add) {
  RegisterBundleFileBy(locale, [&](std::string_view entry, bool isFile) {
    if (isTaken(entry)) return false;
    add(entry, isFile);
    return true;
  });
}

// The own locale of a new file of a bundle that a request of `locale` reads
// exactly, given the entries the bundle has (`isTaken` as above, and
// `locale` not taken itself): the locale with its "-" from the third
// character on written "_", when the file of that locale registers `locale`
// as its alias ("fr-BE" -> "fr_BE", as the tree's files are usually named);
// else `locale` itself ("fil-PH": "fil_PH" gets no alias; "" names the
// default file). nullopt when `locale` is taken already: the file of that
// entry serves it. Throws what `isTaken` throws.
template <class IsTaken>
std::optional<std::string> BundleFileLocaleFor(std::string_view locale,
                                               IsTaken&& isTaken) {
  if (isTaken(locale)) return std::nullopt;
  std::string own(locale);
  for (std::size_t i = 2; i < own.size(); ++i) {
    if (own[i] == '-') own[i] = '_';
  }
  if (own != locale && !isTaken(std::string_view(own)) &&
      BundleLocaleAlias(own) == locale) {
    return own;
  }
  return std::string(locale);
}

// Whether a bundle, once every file is registered, gets a default entry (the
// locale "") that refers to the file of its kDefaultSourceLocale entry: when
// it has no default entry and has that one. `isTaken` as above.
template <class IsTaken>
bool TakesEnglishDefault(IsTaken&& isTaken) {
  return !isTaken(std::string_view()) && isTaken(kDefaultSourceLocale);
}

}  // namespace ryx

#endif  // RYXLATE_RULES_BUNDLE_REGISTRATION_H_
