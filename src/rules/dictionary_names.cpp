// SPDX-License-Identifier: Apache-2.0
#include "rules/dictionary_names.h"

#include "rules/ascii_case.h"
#include "rules/holder_release.h"
#include "rules/locale.h"
#include "ryi18n.h"

namespace ryx {

// Builds the relative names of dictionary files from a language, a country and an application, and
// takes such names apart again. Requests go through upper-casing, then directory, then file name;
// an empty string passed along means that there is no such name. In the other direction, a
// directory name is parsed, respelled as a locale and, for DictionaryDirectoryLocale, sent through
// the request path again to see whether it comes back unchanged. The functions share no state.
std::string DictionaryUpperCase(const char* text) {
  CRyUTF8ToUpper upper(text);
  // Declared after `upper`, so it is destroyed first, while the holder still exists; the returned
  // string has copied the text by then.
  HolderRelease release(upper);
  const char* result = upper.text();
  return result != nullptr ? std::string(result) : std::string();
}

std::string DictionaryDirectory(std::string_view iso,
                                std::string_view country) {
  if (iso.empty()) return std::string();  // a country alone names no directory
  std::string directory(iso);
  if (!country.empty()) {
    directory += '-';
    directory += country;
  }
  return directory;
}

std::string RequestDirectory(const char* language, const char* country) {
  return DictionaryDirectory(DictionaryUpperCase(language),
                             DictionaryUpperCase(country));
}

namespace {

bool HasSeparator(std::string_view part) {
  return part.find_first_of("/\\") != std::string_view::npos;
}

}  // namespace

// Only the directory is tested for "." and "..": the application always gets the suffix, so ".."
// becomes the plain file name "...lang".
std::string DictionaryFileName(std::string_view directory,
                               std::string_view application) {
  if (directory.empty() || HasSeparator(directory) ||
      HasSeparator(application) || directory == "." || directory == "..") {
    return std::string();
  }
  std::string name(directory);
  name += '/';
  name += application.empty() ? kCommonDictionaryName : application;
  name += kDictionarySuffix;
  return name;
}

std::vector<std::string> DictionaryFileNames(std::string_view application,
                                             std::string_view iso,
                                             std::string_view country) {
  std::vector<std::string> names;
  // An empty `iso` gives an empty directory and so empty names, but the list still has two or four
  // entries.
  const std::string language = DictionaryDirectory(iso, "");
  names.push_back(DictionaryFileName(language, ""));
  names.push_back(DictionaryFileName(language, application));
  if (!country.empty()) {
    const std::string both = DictionaryDirectory(iso, country);
    names.push_back(DictionaryFileName(both, ""));
    names.push_back(DictionaryFileName(both, application));
  }
  return names;
}

std::optional<DictionaryDirectoryName> ParseDictionaryDirectory(
    std::string_view name) {
  if (name.empty() || name == "." || name == ".." || HasSeparator(name) ||
      name.front() == '-' || name.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  // A view need not end in NUL, and DictionaryUpperCase takes a C string.
  const std::string text(name);
  if (DictionaryUpperCase(text.c_str()) != text) return std::nullopt;
  const std::size_t dash = name.find('-');
  DictionaryDirectoryName parsed;
  // Without a dash, `dash` is npos and substr takes the whole name.
  parsed.iso = std::string(name.substr(0, dash));
  if (dash != std::string_view::npos) {
    parsed.country = std::string(name.substr(dash + 1));
  }
  return parsed;
}

std::string LocaleDirectory(const std::string& locale) {
  const DictionaryRequest request = DictionaryRequestOf(locale);
  return RequestDirectory(request.language.c_str(), request.country.c_str());
}

std::string DictionaryDirectorySpelling(std::string_view name) {
  const std::optional<DictionaryDirectoryName> parsed =
      ParseDictionaryDirectory(name);
  if (!parsed) return std::string();
  std::string locale = parsed->iso;
  for (char& c : locale) {
    c = static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
  }
  if (!parsed->country.empty()) {
    locale += '-';
    locale += parsed->country;
  }
  return locale;
}

std::string DictionaryDirectoryLocale(std::string_view name) {
  std::string locale = DictionaryDirectorySpelling(name);
  // The round trip decides: "FR-" parses with an empty country and is spelled "fr", which does not
  // lead back to "FR-".
  if (locale.empty() || LocaleDirectory(locale) != name) return std::string();
  return locale;
}

std::optional<std::string> ParseDictionaryFileName(std::string_view fileName) {
  // The size test comes first, as it keeps the subtraction from wrapping below zero.
  if (fileName.size() <= kDictionarySuffix.size() ||
      fileName.substr(fileName.size() - kDictionarySuffix.size()) !=
          kDictionarySuffix) {
    return std::nullopt;
  }
  const std::string_view stem =
      fileName.substr(0, fileName.size() - kDictionarySuffix.size());
  // The comparison is exact, so "(common).lang" belongs to an application called "(common)".
  if (stem == kCommonDictionaryName) return std::string();
  return std::string(stem);
}

}  // namespace ryx
