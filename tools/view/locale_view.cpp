// SPDX-License-Identifier: Apache-2.0
#include "view/locale_view.h"

#include <algorithm>
#include <optional>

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

// The entries of `application`'s bundle, as the catalogue registers them.
std::vector<BundleEntry> BundleEntries(const std::string& resources,
                                       const std::string& application) {
  const BundleCatalogue catalogue = ScanBundles(resources);
  const std::vector<BundleEntry>* entries = catalogue.Find(application);
  return entries != nullptr ? *entries : std::vector<BundleEntry>();
}

// The entry the catalogue registers for `locale` (ASCII case ignored), the
// default taken from the English file left out: "" names a default file.
const BundleEntry* RegisteredEntry(const std::vector<BundleEntry>& entries,
                                   std::string_view locale) {
  for (const BundleEntry& e : entries) {
    if (e.locale.empty() && !e.isFile) continue;
    if (ryx::AsciiEquals(e.locale, locale)) return &e;
  }
  return nullptr;
}

// The spelling a file's row appears under: its alias when the catalogue
// registers it for the file ("fr-CA" for App_fr_CA), else its own locale
// ("fil_PH", whose alias the rules do not make).
std::string RowLocale(const std::vector<BundleEntry>& entries,
                      const BundleEntry& file) {
  const std::string alias = ryx::BundleLocaleAlias(file.fileLocale);
  if (!alias.empty()) {
    const BundleEntry* e = RegisteredEntry(entries, alias);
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
std::vector<std::pair<std::string, std::string>> DictionaryLocales(
    const std::string& resources, const std::string& application) {
  std::vector<std::pair<std::string, std::string>> found;
  bool ownFile = false;
  for (const std::string& directory : List(resources).directories) {
    const std::string locale = ryx::DictionaryDirectoryLocale(directory);
    if (locale.empty()) continue;
    const std::string own = ryx::DictionaryFileName(directory, application);
    const std::string common = ryx::DictionaryFileName(directory, "");
    const bool hasOwn = !application.empty() && !own.empty() &&
                        IsRegularFile(Join(resources, own));
    ownFile = ownFile || hasOwn;
    if (hasOwn || (!common.empty() && IsRegularFile(Join(resources, common)))) {
      found.emplace_back(directory, locale);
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
  const std::vector<BundleEntry> entries =
      BundleEntries(resources, application);
  const BundleEntry* e = RegisteredEntry(entries, locale);
  if (e == nullptr) return false;
  view = LocaleView();
  view.application = application;
  view.kind = LocaleKind::kBundle;
  for (const BundleEntry& file : entries) {
    if (file.isFile && file.fileName == e->fileName) {
      view.locale = RowLocale(entries, file);
    }
  }
  const std::string path = Join(resources, e->fileName);
  view.files.push_back(path);
  FileContents contents;
  ReadPropertiesFile(path, contents, sink);
  Layer(view.entries, contents, EntryKind::kKey, path);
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
    Layer(read.entries, contents, EntryKind::kKey, path);
    Layer(read.buttons, contents, EntryKind::kButton, path);
  }
  if (read.files.empty()) return false;
  view = std::move(read);
  return true;
}

}  // namespace

const ServedEntry* LocaleView::Find(std::string_view key) const {
  for (const ServedEntry& e : entries) {
    if (ryx::AsciiEquals(e.key, key)) return &e;
  }
  return nullptr;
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
    if (!ryx::ParseDictionaryDirectory(directory)) continue;
    for (const std::string& file : List(Join(resources, directory)).files) {
      const std::optional<std::string> application =
          ryx::ParseDictionaryFileName(file);
      if (!application) continue;
      files.push_back({Join(resources, directory + "/" + file), *application,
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
  const std::vector<BundleEntry> entries =
      BundleEntries(resources, application);
  for (const BundleEntry& e : entries) {
    if (e.isFile) locales.push_back(RowLocale(entries, e));
  }
  for (const auto& entry : DictionaryLocales(resources, application)) {
    const std::string& name =
        entry.second;  // a lambda may not capture a structured binding
    const bool listed = std::any_of(
        locales.begin(), locales.end(),
        [&](const std::string& l) { return ryx::AsciiEquals(l, name); });
    if (!listed) locales.push_back(name);
  }
  std::sort(locales.begin(), locales.end());
  return locales;
}

bool DefaultReference(const std::string& resources,
                      const std::string& application, std::string& locale,
                      LocaleKind& kind) {
  const std::vector<BundleEntry> entries =
      BundleEntries(resources, application);
  for (const std::string_view wanted :
       {std::string_view(), ryx::kDefaultSourceLocale}) {
    if (const BundleEntry* e = RegisteredEntry(entries, wanted)) {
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
  const std::vector<BundleEntry> entries =
      BundleEntries(resources, application);
  if (const BundleEntry* e = RegisteredEntry(entries, locale)) {
    exists = true;
    return e->fileName;
  }
  exists = false;
  const std::optional<std::string> own =
      ryx::BundleFileLocaleFor(locale, [&](std::string_view l) {
        return RegisteredEntry(entries, l) != nullptr;
      });
  return own ? ryx::BundleFileNameOf(application, *own) : std::string();
}

std::vector<UnreachableSpelling> UnreachableSpellings(
    const std::string& resources, const std::string& application) {
  std::vector<UnreachableSpelling> found;
  const std::vector<BundleEntry> entries =
      BundleEntries(resources, application);
  for (const BundleEntry& e : entries) {
    if (!e.isFile) continue;
    const std::string spelling = ryx::HyphenSpelling(e.fileLocale);
    if (spelling == e.fileLocale || RegisteredEntry(entries, spelling))
      continue;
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

}  // namespace ryxtool
