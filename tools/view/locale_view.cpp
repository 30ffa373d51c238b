// SPDX-License-Identifier: Apache-2.0
#include "view/locale_view.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/bundle_registration.h"
#include "rules/dictionary_names.h"
#include "rules/locale.h"
#include "ryi18n.h"
#include "view/file_contents.h"
#include "view/lookup.h"

namespace ryxtool {

namespace {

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

// What one application has in a tree, worked out on first use.
struct ApplicationScan {
  bool bundlesKnown = false;
  // The entries of its bundle as the catalogue registers them; the position
  // of the first entry of each locale (ASCII case ignored; the default taken
  // from the English file left out), and of the file entry of each file.
  std::vector<BundleEntry> bundleEntries;
  KeyIndex registered;
  std::unordered_map<std::string, std::size_t> fileEntry;
  bool dictionariesKnown = false;
  // The dictionary directories that hold APP.lang or "(Common).lang", with
  // the locale that reads each; none when no directory holds APP.lang.
  std::vector<std::pair<std::string, std::string>> dictionaries;
};

// One dictionary directory of a tree and its files.
struct DirectoryScan {
  std::string name;
  std::string locale;  // DictionaryDirectoryLocale; "" when none reads it
  std::vector<std::string> files;
};

// One listing of a tree, made once and kept until ForgetTreeScans(): the
// bundle catalogue, and the files of each dictionary directory.
struct TreeScan {
  explicit TreeScan(const std::string& resources)
      : top(List(resources)), catalogue(ScanBundles(resources)) {
    for (const std::string& directory : top.directories) {
      if (!ryx::ParseDictionaryDirectory(directory)) continue;
      const std::size_t at = directories.size();
      directories.push_back({directory,
                             ryx::DictionaryDirectoryLocale(directory),
                             List(Join(resources, directory)).files});
      for (const std::string& file : directories.back().files) {
        const std::optional<std::string> app =
            ryx::ParseDictionaryFileName(file);
        if (!app) continue;
        (app->empty() ? withCommon : withApplication[*app]).push_back(at);
      }
    }
  }

  Listing top;
  BundleCatalogue catalogue;
  std::vector<DirectoryScan> directories;  // in listing order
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

auto LocaleAt(const std::vector<BundleEntry>& entries) {
  return [&entries](std::size_t i) -> const std::string& {
    return entries[i].locale;
  };
}

// The bundle of `application`, as the catalogue registers it.
const ApplicationScan& BundlesOf(const std::string& resources,
                                 const std::string& application) {
  TreeScan& tree = Scanned(resources);
  ApplicationScan& app = tree.applications[application];
  if (app.bundlesKnown) return app;
  app.bundlesKnown = true;
  if (const std::vector<BundleEntry>* entries =
          tree.catalogue.Find(application)) {
    app.bundleEntries = *entries;
  }
  const std::vector<BundleEntry>& entries = app.bundleEntries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const BundleEntry& e = entries[i];
    if (!(e.locale.empty() && !e.isFile))
      app.registered.Insert(e.locale, i, LocaleAt(entries));
    if (e.isFile) app.fileEntry[e.fileName] = i;
  }
  return app;
}

// The entry the catalogue registers for `locale` (ASCII case ignored), the
// default taken from the English file left out: "" names a default file.
const BundleEntry* RegisteredEntry(const ApplicationScan& app,
                                   std::string_view locale) {
  const std::size_t at =
      app.registered.Find(locale, LocaleAt(app.bundleEntries));
  return at == KeyIndex::kAbsent ? nullptr : &app.bundleEntries[at];
}

// The spelling a file's row appears under: its alias when the catalogue
// registers it for the file ("fr-CA" for App_fr_CA), else its own locale
// ("fil_PH", whose alias the rules do not make).
std::string RowLocale(const ApplicationScan& app, const BundleEntry& file) {
  const std::string alias = ryx::BundleLocaleAlias(file.fileLocale);
  if (!alias.empty()) {
    const BundleEntry* e = RegisteredEntry(app, alias);
    if (e != nullptr && !e->isFile && e->fileName == file.fileName) {
      return e->locale;
    }
  }
  return file.fileLocale;
}

// The dictionary directories of the tree that hold APP.lang or
// "(Common).lang", with the locale that reads each; none when no directory
// holds APP.lang (the application is no dictionary application). A
// directory no locale string reads (DictionaryDirectoryLocale) is left out.
const std::vector<std::pair<std::string, std::string>>& DictionaryLocales(
    const std::string& resources, const std::string& application) {
  TreeScan& tree = Scanned(resources);
  ApplicationScan& app = tree.applications[application];
  if (app.dictionariesKnown) return app.dictionaries;
  app.dictionariesKnown = true;
  const auto own = tree.withApplication.find(application);
  if (application.empty() || own == tree.withApplication.end())
    return app.dictionaries;
  // The directories with either file, in listing order.
  std::vector<std::size_t> candidates;
  std::merge(own->second.begin(), own->second.end(), tree.withCommon.begin(),
             tree.withCommon.end(), std::back_inserter(candidates));
  candidates.erase(std::unique(candidates.begin(), candidates.end()),
                   candidates.end());
  bool ownFile = false;
  for (const std::size_t at : candidates) {
    const DirectoryScan& directory = tree.directories[at];
    if (directory.locale.empty()) continue;
    const std::string ownName =
        ryx::DictionaryFileName(directory.name, application);
    const std::string common = ryx::DictionaryFileName(directory.name, "");
    const bool hasOwn =
        !ownName.empty() && IsRegularFile(Join(resources, ownName));
    ownFile = ownFile || hasOwn;
    if (hasOwn || (!common.empty() && IsRegularFile(Join(resources, common))))
      app.dictionaries.emplace_back(directory.name, directory.locale);
  }
  if (!ownFile) app.dictionaries.clear();
  return app.dictionaries;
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
  const BundleEntry* e = RegisteredEntry(app, locale);
  if (e == nullptr) return false;
  view = LocaleView();
  view.application = application;
  view.kind = LocaleKind::kBundle;
  const auto file = app.fileEntry.find(e->fileName);
  if (file != app.fileEntry.end())
    view.locale = RowLocale(app, app.bundleEntries[file->second]);
  const std::string path = Join(resources, e->fileName);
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

// The files a dictionary translator of the locale's request reads, as
// CRyXlate::GetBundle asks for it; false when it reads none (the host gets
// the English fall-back) or the application is no dictionary application.
bool ViewDictionary(const std::string& resources,
                    const std::string& application, const std::string& locale,
                    LocaleView& view, ryx::DiagnosticSink& sink) {
  if (DictionaryLocales(resources, application).empty()) return false;
  const ryx::DictionaryRequest request = ryx::DictionaryRequestOf(locale);
  const std::string iso = ryx::DictionaryUpperCase(request.language.c_str());
  const std::string country = ryx::DictionaryUpperCase(request.country.c_str());
  LocaleView read;
  read.application = application;
  read.kind = LocaleKind::kDictionary;
  const std::string named =
      ryx::DictionaryDirectoryLocale(ryx::DictionaryDirectory(iso, country));
  read.locale = named.empty() ? locale : named;
  std::string charset;
  for (const std::string& file :
       ryx::DictionaryFileNames(application, iso, country)) {
    const std::string path = Join(resources, file);
    if (file.empty() || !IsRegularFile(path)) continue;
    FileContents contents;
    if (!ReadLangFile(path, contents, sink, path, charset)) continue;
    if (!contents.charset.empty()) charset = contents.charset;
    read.files.push_back(path);
    std::vector<FileEntry> entries = contents.TakeEntries();
    Layer(read.entries, read.entryIndex, entries, EntryKind::kKey, path);
    Layer(read.buttons, read.buttonIndex, entries, EntryKind::kButton, path);
  }
  if (read.files.empty()) return false;
  view = std::move(read);
  return true;
}

}  // namespace

namespace {

// `indexed` is the length `list` had when `index` was last made here: a
// list whose keys repeat has a smaller index, which is made once, not at
// every call.
const ServedEntry* FindIndexed(const std::vector<ServedEntry>& list,
                               KeyIndex& index, std::size_t& indexed,
                               std::string_view key, std::size_t hint) {
  const auto keyAt = [&list](std::size_t i) -> const std::string& {
    return list[i].key;
  };
  if (index.Size() != list.size() && indexed != list.size()) {
    index.Clear();
    for (std::size_t i = 0; i < list.size(); ++i)
      index.Insert(list[i].key, i, keyAt);
    indexed = list.size();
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
  return FindIndexed(entries, entryIndex, entriesIndexed, key, hint);
}

const ServedEntry* LocaleView::FindButton(std::string_view key,
                                          std::size_t hint) const {
  return FindIndexed(buttons, buttonIndex, buttonsIndexed, key, hint);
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
  for (const DirectoryScan& directory : tree.directories) {
    for (const std::string& file : directory.files) {
      const std::optional<std::string> application =
          ryx::ParseDictionaryFileName(file);
      if (!application) continue;
      files.push_back({Join(resources, directory.name + "/" + file),
                       *application, LocaleKind::kDictionary});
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
  KeyIndex listed;  // of `locales`
  const auto localeAt = [&locales](std::size_t i) -> const std::string& {
    return locales[i];
  };
  const ApplicationScan& app = BundlesOf(resources, application);
  for (const BundleEntry& e : app.bundleEntries) {
    if (!e.isFile) continue;
    std::string row = RowLocale(app, e);
    listed.Insert(row, locales.size(), localeAt);
    locales.push_back(std::move(row));
  }
  for (const auto& [directory, name] :
       DictionaryLocales(resources, application)) {
    if (listed.Insert(name, locales.size(), localeAt) == locales.size())
      locales.push_back(name);
  }
  std::sort(locales.begin(), locales.end());
  return locales;
}

bool DefaultReference(const std::string& resources,
                      const std::string& application, std::string& locale,
                      LocaleKind& kind) {
  const ApplicationScan& app = BundlesOf(resources, application);
  for (const std::string_view wanted :
       {std::string_view(), ryx::kDefaultSourceLocale}) {
    if (const BundleEntry* e = RegisteredEntry(app, wanted)) {
      locale = e->locale;
      kind = LocaleKind::kBundle;
      return true;
    }
  }
  for (const auto& [directory, name] :
       DictionaryLocales(resources, application)) {
    if (ryx::AsciiEquals(name, ryx::kDefaultSourceLocale)) {
      locale = name;
      kind = LocaleKind::kDictionary;
      return true;
    }
  }
  return false;
}

std::string DefaultReferenceFiles(const std::string& application) {
  std::vector<std::string> names;
  for (const std::string& name :
       {ryx::BundleFileNameOf(application, ""),
        ryx::BundleFileNameOf(application, ryx::kDefaultSourceLocale),
        ryx::DictionaryFileName(ryx::kFallbackDictionaryLanguage,
                                application)}) {
    if (!name.empty()) names.push_back(name);  // no such file name can be
  }
  std::string words;
  for (std::size_t i = 0; i < names.size(); ++i) {
    words += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
    words += names[i];
  }
  return words;
}

bool HasFilesOfKind(const std::string& resources,
                    const std::string& application, LocaleKind kind) {
  if (kind == LocaleKind::kDictionary)
    return !DictionaryLocales(resources, application).empty();
  const std::vector<BundleEntry>& entries =
      BundlesOf(resources, application).bundleEntries;
  return std::any_of(entries.begin(), entries.end(),
                     [](const BundleEntry& e) { return e.isFile; });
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

bool ViewLocaleRow(const std::string& resources, const std::string& application,
                   const std::string& locale, LocaleKind kind, LocaleView& view,
                   ryx::DiagnosticSink& sink) {
  LocaleView read;
  if (!ViewLocale(resources, application, locale, kind, read, sink) ||
      !ryx::AsciiEquals(read.locale, locale)) {
    return false;
  }
  view = std::move(read);
  return true;
}

std::string BundleFileFor(const std::string& resources,
                          const std::string& application,
                          const std::string& locale, bool& exists) {
  const ApplicationScan& app = BundlesOf(resources, application);
  if (const BundleEntry* e = RegisteredEntry(app, locale)) {
    exists = true;
    return e->fileName;
  }
  exists = false;
  const std::optional<std::string> own = ryx::BundleFileLocaleFor(
      locale,
      [&](std::string_view l) { return RegisteredEntry(app, l) != nullptr; });
  return own ? ryx::BundleFileNameOf(application, *own) : std::string();
}

std::vector<UnreachableSpelling> UnreachableSpellings(
    const std::string& resources, const std::string& application) {
  std::vector<UnreachableSpelling> found;
  const ApplicationScan& app = BundlesOf(resources, application);
  const std::vector<BundleEntry>& entries = app.bundleEntries;
  for (const BundleEntry& e : entries) {
    if (!e.isFile) continue;
    const std::string spelling = ryx::HyphenSpelling(e.fileLocale);
    if (spelling == e.fileLocale || RegisteredEntry(app, spelling)) continue;
    UnreachableSpelling u;
    u.file = Join(resources, e.fileName);
    u.locale = e.fileLocale;
    u.spelling = spelling;
    const BundleResolution served = ResolveBundle(entries, spelling);
    if (served.found) u.servedBy = served.entry.fileName;
    bool exists = false;
    u.wouldServe = BundleFileFor(resources, application, spelling, exists);
    found.push_back(std::move(u));
  }
  return found;
}

std::vector<UnreachableDirectory> UnreachableDirectories(
    const std::string& resources, const std::string& application) {
  std::vector<UnreachableDirectory> found;
  TreeScan& tree = Scanned(resources);
  const auto own = tree.withApplication.find(application);
  if (application.empty() || own == tree.withApplication.end()) return found;
  for (const std::size_t at : own->second) {
    const DirectoryScan& directory = tree.directories[at];
    if (!directory.locale.empty()) continue;
    UnreachableDirectory u;
    u.spelling = ryx::DictionaryDirectorySpelling(directory.name);
    if (u.spelling.empty()) continue;
    u.file =
        Join(resources, ryx::DictionaryFileName(directory.name, application));
    u.directory = directory.name;
    u.servedBy = ryx::LocaleDirectory(u.spelling);
    found.push_back(std::move(u));
  }
  return found;
}

}  // namespace ryxtool
