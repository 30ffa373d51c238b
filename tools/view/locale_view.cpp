// SPDX-License-Identifier: Apache-2.0
#include "view/locale_view.h"

#include <algorithm>

#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/dictionary_names.h"
#include "ryi18n.h"
#include "view/file_contents.h"
#include "view/lookup.h"

namespace ryxtool {

namespace {

constexpr std::string_view kLangSuffix = ".lang";
constexpr std::string_view kCommonName = "(Common)";

std::string Join(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// The entries of one directory, in the traversal's order.
class Listing final : public CRyTraverseCallback {
 public:
  bool process(const char* name, bool isDirectory) override {
    if (name != nullptr) (isDirectory ? directories : files).emplace_back(name);
    return true;
  }
  std::vector<std::string> directories;
  std::vector<std::string> files;
};

Listing List(const std::string& directory) {
  Listing listing;
  RyTraverseDirectory(directory.c_str(), &listing);
  return listing;
}

std::string BundleLocaleName(std::string locale) {
  std::replace(locale.begin(), locale.end(), '_', '-');
  return locale;
}

// The files that serve the locales of `application`'s bundle, as the
// catalogue registers them: the first file of a locale wins.
std::vector<BundleEntry> BundleFiles(const std::string& resources,
                                     const std::string& application) {
  std::vector<BundleEntry> files;
  const BundleCatalogue catalogue = ScanBundles(resources);
  if (const std::vector<BundleEntry>* entries = catalogue.Find(application)) {
    for (const BundleEntry& e : *entries) {
      if (e.isFile) files.push_back(e);
    }
  }
  return files;
}

// A directory a translator can read: "LANG" or "LANG-CTRY" as the library
// spells it, upper-cased.
bool IsDictionaryDirectory(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         ryx::DictionaryUpperCase(name.c_str()) == name;
}

std::string DictionaryLocaleName(const std::string& directory) {
  std::string locale = directory;
  const std::size_t dash = locale.find('-');
  for (std::size_t i = 0; i < std::min(dash, locale.size()); ++i) {
    locale[i] = static_cast<char>(
        ryx::AsciiLower(static_cast<unsigned char>(locale[i])));
  }
  return locale;
}

// The dictionary directories of the tree that hold APP.lang or
// "(Common).lang", with their locales; none when no directory holds APP.lang
// (the application is no dictionary application).
std::vector<std::pair<std::string, std::string>> DictionaryLocales(
    const std::string& resources, const std::string& application) {
  std::vector<std::pair<std::string, std::string>> found;
  bool ownFile = false;
  for (const std::string& directory : List(resources).directories) {
    if (!IsDictionaryDirectory(directory)) continue;
    const std::string own = ryx::DictionaryFileName(directory, application);
    const std::string common = ryx::DictionaryFileName(directory, "");
    const bool hasOwn = !application.empty() && !own.empty() &&
                        IsRegularFile(Join(resources, own));
    ownFile = ownFile || hasOwn;
    if (hasOwn || (!common.empty() && IsRegularFile(Join(resources, common)))) {
      found.emplace_back(directory, DictionaryLocaleName(directory));
    }
  }
  if (!ownFile) found.clear();
  return found;
}

ServedEntry Served(const FileEntry& entry, const std::string& file) {
  ServedEntry served;
  served.key = entry.key;
  served.value = entry.value;
  served.file = file;
  served.line = entry.WinningLine();
  return served;
}

// Lays the entries of `kind` of `contents` (read from `file`) over `served`:
// a key already there keeps its spelling and takes the new text and place.
void Layer(std::vector<ServedEntry>& served, const FileContents& contents,
           EntryKind kind, const std::string& file) {
  for (const FileEntry& e : contents.Entries()) {
    if (e.kind != kind) continue;
    ServedEntry next = Served(e, file);
    auto it = std::find_if(
        served.begin(), served.end(),
        [&](const ServedEntry& s) { return ryx::AsciiEquals(s.key, e.key); });
    if (it == served.end()) {
      served.push_back(std::move(next));
    } else {
      next.key = it->key;
      *it = std::move(next);
    }
  }
}

bool ViewBundle(const std::string& resources, const std::string& application,
                const std::string& locale, LocaleView& view,
                ryx::DiagnosticSink& sink) {
  for (const BundleEntry& e : BundleFiles(resources, application)) {
    if (!SameLocale(e.fileLocale, locale)) continue;
    view = LocaleView();
    view.application = application;
    view.locale = BundleLocaleName(e.fileLocale);
    view.kind = LocaleKind::kBundle;
    const std::string path = Join(resources, e.fileName);
    view.files.push_back(path);
    FileContents contents;
    ReadPropertiesFile(path, contents, sink);
    Layer(view.entries, contents, EntryKind::kKey, path);
    return true;
  }
  return false;
}

bool ViewDictionary(const std::string& resources,
                    const std::string& application, const std::string& locale,
                    LocaleView& view, ryx::DiagnosticSink& sink) {
  for (const auto& [directory, name] :
       DictionaryLocales(resources, application)) {
    if (!SameLocale(name, locale)) continue;
    const std::size_t dash = directory.find('-');
    const std::string iso = directory.substr(0, dash);
    const std::string country =
        dash == std::string::npos ? "" : directory.substr(dash + 1);
    view = LocaleView();
    view.application = application;
    view.locale = name;
    view.kind = LocaleKind::kDictionary;
    std::string charset;
    for (const std::string& file :
         ryx::DictionaryFileNames(application, iso, country)) {
      const std::string path = Join(resources, file);
      if (file.empty() || !IsRegularFile(path)) continue;
      FileContents contents;
      if (!ReadLangFile(path, contents, sink, path, charset)) continue;
      if (!contents.charset.empty()) charset = contents.charset;
      view.files.push_back(path);
      Layer(view.entries, contents, EntryKind::kKey, path);
      Layer(view.buttons, contents, EntryKind::kButton, path);
    }
    return true;
  }
  return false;
}

}  // namespace

const ServedEntry* LocaleView::Find(std::string_view key) const {
  for (const ServedEntry& e : entries) {
    if (ryx::AsciiEquals(e.key, key)) return &e;
  }
  return nullptr;
}

bool SameLocale(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) {
      return c == '_' ? '-'
                      : static_cast<char>(
                            ryx::AsciiLower(static_cast<unsigned char>(c)));
    };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::vector<TreeFile> TreeFiles(const std::string& resources) {
  std::vector<TreeFile> files;
  const Listing top = List(resources);
  for (const std::string& name : top.files) {
    if (const auto bundle = ryx::ParseBundleFileName(name)) {
      files.push_back(
          {Join(resources, name), bundle->bundle, LocaleKind::kBundle});
    }
  }
  for (const std::string& directory : top.directories) {
    if (!IsDictionaryDirectory(directory)) continue;
    for (const std::string& file : List(Join(resources, directory)).files) {
      if (file.size() <= kLangSuffix.size() ||
          file.compare(file.size() - kLangSuffix.size(), kLangSuffix.size(),
                       kLangSuffix) != 0) {
        continue;
      }
      std::string name = file.substr(0, file.size() - kLangSuffix.size());
      if (name == kCommonName) name.clear();
      files.push_back({Join(resources, directory + "/" + file), name,
                       LocaleKind::kDictionary});
    }
  }
  return files;
}

std::vector<std::string> ApplicationsIn(const std::string& resources) {
  std::vector<std::string> names;
  for (const TreeFile& file : TreeFiles(resources)) {
    if (!file.application.empty()) names.push_back(file.application);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> LocalesOf(const std::string& resources,
                                   const std::string& application) {
  std::vector<std::string> locales;
  for (const BundleEntry& e : BundleFiles(resources, application)) {
    locales.push_back(BundleLocaleName(e.fileLocale));
  }
  for (const auto& entry : DictionaryLocales(resources, application)) {
    const std::string& name =
        entry.second;  // a lambda may not capture a structured binding
    const bool listed =
        std::any_of(locales.begin(), locales.end(),
                    [&](const std::string& l) { return SameLocale(l, name); });
    if (!listed) locales.push_back(name);
  }
  std::sort(locales.begin(), locales.end());
  return locales;
}

bool DefaultReference(const std::string& resources,
                      const std::string& application, std::string& locale,
                      LocaleKind& kind) {
  const std::vector<BundleEntry> bundles = BundleFiles(resources, application);
  for (const std::string_view wanted :
       {std::string_view(), ryx::kDefaultSourceLocale}) {
    for (const BundleEntry& e : bundles) {
      if (SameLocale(e.fileLocale, wanted)) {
        locale = BundleLocaleName(e.fileLocale);
        kind = LocaleKind::kBundle;
        return true;
      }
    }
  }
  for (const auto& [directory, name] :
       DictionaryLocales(resources, application)) {
    if (SameLocale(name, ryx::kDefaultSourceLocale)) {
      locale = name;
      kind = LocaleKind::kDictionary;
      return true;
    }
  }
  return false;
}

bool ViewLocale(const std::string& resources, const std::string& application,
                const std::string& locale, LocaleView& view,
                ryx::DiagnosticSink& sink) {
  return ViewBundle(resources, application, locale, view, sink) ||
         ViewDictionary(resources, application, locale, view, sink);
}

bool ViewLocale(const std::string& resources, const std::string& application,
                const std::string& locale, LocaleKind kind, LocaleView& view,
                ryx::DiagnosticSink& sink) {
  return kind == LocaleKind::kBundle
             ? ViewBundle(resources, application, locale, view, sink)
             : ViewDictionary(resources, application, locale, view, sink);
}

}  // namespace ryxtool
