// SPDX-License-Identifier: Apache-2.0
#include "rules/dictionary_names.h"

#include "rules/holder_release.h"
#include "ryi18n.h"

namespace ryx {

// Builds the relative names of dictionary files from an application, a language and a country.
// DictionaryFileNames takes each directory from DictionaryDirectory and hands it to
// DictionaryFileName, which answers "" for parts it refuses. Upper-casing is a separate step that
// must come first.
std::string DictionaryUpperCase(const char* text) {
  CRyUTF8ToUpper upper(text);
  // Declared after upper, so it is destroyed first, while the holder still exists; the returned
  // string is a copy made before that.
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

namespace {

bool HasSeparator(std::string_view part) {
  return part.find_first_of("/\\") != std::string_view::npos;
}

}  // namespace

std::string DictionaryFileName(std::string_view directory,
                               std::string_view application) {
  // An application ".." passes, since the suffix makes it an ordinary name: "FR/...lang".
  if (directory.empty() || HasSeparator(directory) ||
      HasSeparator(application) || directory == "." || directory == "..") {
    return std::string();
  }
  std::string name(directory);
  name += '/';
  name += application.empty() ? std::string_view("(Common)") : application;
  name += ".lang";
  return name;
}

std::vector<std::string> DictionaryFileNames(std::string_view application,
                                             std::string_view iso,
                                             std::string_view country) {
  std::vector<std::string> names;
  const std::string language = DictionaryDirectory(iso, "");
  // Refused names keep their place as "": an empty iso with a country gives four. An empty
  // application lists each (Common) file twice.
  names.push_back(DictionaryFileName(language, ""));
  names.push_back(DictionaryFileName(language, application));
  if (!country.empty()) {
    const std::string both = DictionaryDirectory(iso, country);
    names.push_back(DictionaryFileName(both, ""));
    names.push_back(DictionaryFileName(both, application));
  }
  return names;
}

}  // namespace ryx
