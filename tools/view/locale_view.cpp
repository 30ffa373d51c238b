// SPDX-License-Identifier: Apache-2.0
#include "view/locale_view.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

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

// A locale string with ASCII case and "_"/"-" folded, as SameLocale
// compares.
std::string FoldLocale(std::string_view locale) {
  std::string folded(locale);
  for (char& c : folded) {
    c = c == '_'
            ? '-'
            : static_cast<char>(ryx::AsciiLower(static_cast<unsigned char>(c)));
  }
  return folded;
}

// What one application has in a tree, worked out on first use.
struct ApplicationScan {
  bool bundlesKnown = false;
  // The files that serve the locales of its bundle, as the catalogue
  // registers them (the first file of a locale wins), and the first of
  // them for each folded locale.
  std::vector<BundleEntry> bundleFiles;
  std::unordered_map<std::string, std::size_t> bundleByLocale;
  bool dictionariesKnown = false;
  // The dictionary directories that hold APP.lang or "(Common).lang", with
  // their locales; none when no directory holds APP.lang. The first of
  // them for each folded locale.
  std::vector<std::pair<std::string, std::string>> dictionaries;
  std::unordered_map<std::string, std::size_t> dictionaryByLocale;
};

// One listing of a tree: the bundle catalogue, and the ".lang" files of
// each dictionary directory, made once and kept until ForgetTreeScans().
struct TreeScan {
  explicit TreeScan(const std::string& resources)
      : top(List(resources)), catalogue(ScanBundles(resources)) {
    for (const std::string& directory : top.directories) {
      if (!IsDictionaryDirectory(directory)) continue;
      const std::size_t at = dictionaryDirectories.size();
      dictionaryDirectories.push_back(directory);
      dictionaryFiles.push_back(List(Join(resources, directory)).files);
      for (const std::string& file : dictionaryFiles.back()) {
        if (file.size() <= kLangSuffix.size() ||
            file.compare(file.size() - kLangSuffix.size(), kLangSuffix.size(),
                         kLangSuffix) != 0) {
          continue;
        }
        const std::string name =
            file.substr(0, file.size() - kLangSuffix.size());
        if (name == kCommonName) {
          withCommon.push_back(at);
        } else {
          withApplication[name].push_back(at);
        }
      }
    }
  }

  Listing top;
  BundleCatalogue catalogue;
  std::vector<std::string> dictionaryDirectories;         // in listing order
  std::vector<std::vector<std::string>> dictionaryFiles;  // their files
  // The directories (positions above) with "APP.lang", per APP, and with
  // "(Common).lang", each in listing order.
  std::unordered_map<std::string, std::vector<std::size_t>> withApplication;
  std::vector<std::size_t> withCommon;
  std::unordered_map<std::string, ApplicationScan> applications;
};

std::map<std::string, std::unique_ptr<TreeScan>>& Scans() {
  static std::map<std::string, std::unique_ptr<TreeScan>> scans;
  return scans;
}

TreeScan& Scanned(const std::string& resources) {
  std::unique_ptr<TreeScan>& scan = Scans()[resources];
  if (!scan) scan = std::make_unique<TreeScan>(resources);
  return *scan;
}

const ApplicationScan& BundlesOf(const std::string& resources,
                                 const std::string& application) {
  TreeScan& tree = Scanned(resources);
  ApplicationScan& app = tree.applications[application];
  if (app.bundlesKnown) return app;
  app.bundlesKnown = true;
  if (const std::vector<BundleEntry>* entries =
          tree.catalogue.Find(application)) {
    for (const BundleEntry& e : *entries) {
      if (!e.isFile) continue;
      app.bundleByLocale.emplace(FoldLocale(e.fileLocale),
                                 app.bundleFiles.size());
      app.bundleFiles.push_back(e);
    }
  }
  return app;
}

const ApplicationScan& DictionariesOf(const std::string& resources,
                                      const std::string& application) {
  TreeScan& tree = Scanned(resources);
  ApplicationScan& app = tree.applications[application];
  if (app.dictionariesKnown) return app;
  app.dictionariesKnown = true;
  if (application.empty()) return app;
  const auto own = tree.withApplication.find(application);
  if (own == tree.withApplication.end()) return app;
  // The directories with either file, in listing order.
  std::vector<std::size_t> candidates;
  std::merge(own->second.begin(), own->second.end(), tree.withCommon.begin(),
             tree.withCommon.end(), std::back_inserter(candidates));
  candidates.erase(std::unique(candidates.begin(), candidates.end()),
                   candidates.end());
  bool ownFile = false;
  for (const std::size_t at : candidates) {
    const std::string& directory = tree.dictionaryDirectories[at];
    const std::string ownName = ryx::DictionaryFileName(directory, application);
    const std::string common = ryx::DictionaryFileName(directory, "");
    const bool hasOwn =
        !ownName.empty() && IsRegularFile(Join(resources, ownName));
    ownFile = ownFile || hasOwn;
    if (hasOwn || (!common.empty() && IsRegularFile(Join(resources, common)))) {
      app.dictionaryByLocale.emplace(
          FoldLocale(DictionaryLocaleName(directory)), app.dictionaries.size());
      app.dictionaries.emplace_back(directory, DictionaryLocaleName(directory));
    }
  }
  if (!ownFile) {
    app.dictionaries.clear();
    app.dictionaryByLocale.clear();
  }
  return app;
}

ServedEntry Served(FileEntry&& entry, const std::string& file) {
  ServedEntry served;
  served.key = std::move(entry.key);
  served.value = std::move(entry.value);
  served.file = file;
  served.line = entry.WinningLine();
  return served;
}

// Lays the entries of `kind` among `entries` (read from `file`; their texts
// are taken) over `served`: a key already there keeps its spelling and
// takes the new text and place. `index` covers `served` and is kept so.
void Layer(std::vector<ServedEntry>& served, KeyIndex& index,
           std::vector<FileEntry>& entries, EntryKind kind,
           const std::string& file) {
  served.reserve(served.size() + entries.size());
  const auto keyAt = [&served](std::size_t i) -> const std::string& {
    return served[i].key;
  };
  for (FileEntry& e : entries) {
    if (e.kind != kind) continue;
    const std::size_t at = index.Insert(e.key, served.size(), keyAt);
    if (at == served.size()) {
      served.push_back(Served(std::move(e), file));
    } else {
      std::string key = std::move(served[at].key);
      served[at] = Served(std::move(e), file);
      served[at].key = std::move(key);
    }
  }
}

bool ViewBundle(const std::string& resources, const std::string& application,
                const std::string& locale, LocaleView& view,
                ryx::DiagnosticSink& sink) {
  const ApplicationScan& app = BundlesOf(resources, application);
  const auto found = app.bundleByLocale.find(FoldLocale(locale));
  if (found != app.bundleByLocale.end()) {
    const BundleEntry& e = app.bundleFiles[found->second];
    view = LocaleView();
    view.application = application;
    view.locale = BundleLocaleName(e.fileLocale);
    view.kind = LocaleKind::kBundle;
    const std::string path = Join(resources, e.fileName);
    view.files.push_back(path);
    // A bundle file holds texts only; over nothing they keep their
    // positions, and the index they were read with.
    FileContents contents;
    ReadPropertiesFile(path, contents, sink);
    std::vector<FileEntry> entries = contents.TakeEntries(&view.entryIndex);
    view.entries.reserve(entries.size());
    for (FileEntry& read : entries)
      view.entries.push_back(Served(std::move(read), path));
    return true;
  }
  return false;
}

bool ViewDictionary(const std::string& resources,
                    const std::string& application, const std::string& locale,
                    LocaleView& view, ryx::DiagnosticSink& sink) {
  const ApplicationScan& app = DictionariesOf(resources, application);
  const auto found = app.dictionaryByLocale.find(FoldLocale(locale));
  if (found != app.dictionaryByLocale.end()) {
    const auto& [directory, name] = app.dictionaries[found->second];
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
      std::vector<FileEntry> entries = contents.TakeEntries();
      Layer(view.entries, view.entryIndex, entries, EntryKind::kKey, path);
      Layer(view.buttons, view.buttonIndex, entries, EntryKind::kButton, path);
    }
    return true;
  }
  return false;
}

}  // namespace

namespace {

const ServedEntry* FindIndexed(const std::vector<ServedEntry>& list,
                               KeyIndex& index, std::string_view key,
                               std::size_t hint) {
  const auto keyAt = [&list](std::size_t i) -> const std::string& {
    return list[i].key;
  };
  if (index.Size() != list.size()) {
    index.Clear();
    for (std::size_t i = 0; i < list.size(); ++i)
      index.Insert(list[i].key, i, keyAt);
  }
  // An index that covers every position means the keys are unique: the
  // entry at the hint, when it has the key, is the one the index gives
  // (and is found without a probe of the index: on large lists that is
  // most of the time of the comparison of two views).
  if (hint < list.size() && index.Size() == list.size() &&
      ryx::AsciiEquals(list[hint].key, key)) {
    return &list[hint];
  }
  const std::size_t at = index.Find(key, keyAt);
  return at == KeyIndex::kAbsent || at >= list.size() ? nullptr : &list[at];
}

}  // namespace

const ServedEntry* LocaleView::Find(std::string_view key,
                                    std::size_t hint) const {
  return FindIndexed(entries, entryIndex, key, hint);
}

const ServedEntry* LocaleView::FindButton(std::string_view key,
                                          std::size_t hint) const {
  return FindIndexed(buttons, buttonIndex, key, hint);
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
  const TreeScan& tree = Scanned(resources);
  for (const std::string& name : tree.top.files) {
    if (const auto bundle = ryx::ParseBundleFileName(name)) {
      files.push_back(
          {Join(resources, name), bundle->bundle, LocaleKind::kBundle});
    }
  }
  for (std::size_t i = 0; i < tree.dictionaryDirectories.size(); ++i) {
    const std::string& directory = tree.dictionaryDirectories[i];
    for (const std::string& file : tree.dictionaryFiles[i]) {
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

void ForgetTreeScans() { Scans().clear(); }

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
  std::unordered_set<std::string> listed;
  for (const BundleEntry& e : BundlesOf(resources, application).bundleFiles) {
    locales.push_back(BundleLocaleName(e.fileLocale));
    listed.insert(FoldLocale(e.fileLocale));
  }
  for (const auto& [directory, name] :
       DictionariesOf(resources, application).dictionaries) {
    if (listed.insert(FoldLocale(name)).second) locales.push_back(name);
  }
  std::sort(locales.begin(), locales.end());
  return locales;
}

bool HasFilesOfKind(const std::string& resources,
                    const std::string& application, LocaleKind kind) {
  return kind == LocaleKind::kBundle
             ? !BundlesOf(resources, application).bundleFiles.empty()
             : !DictionariesOf(resources, application).dictionaries.empty();
}

bool DefaultReference(const std::string& resources,
                      const std::string& application, std::string& locale,
                      LocaleKind& kind) {
  const std::vector<BundleEntry>& bundles =
      BundlesOf(resources, application).bundleFiles;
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
       DictionariesOf(resources, application).dictionaries) {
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
