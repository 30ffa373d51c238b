// SPDX-License-Identifier: Apache-2.0
#include "view/lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/bundle_registration.h"
#include "rules/dictionary_names.h"
#include "rules/holder_release.h"
#include "rules/locale.h"
#include "ryi18n.h"
#include "view/key_index.h"

namespace ryxtool {

// Retraces a resource lookup in separate steps: SearchRoot tests candidate directories,
// ScanBundles turns one directory into a catalogue of bundles and their locale entries, and
// ResolveBundle walks a locale's fallback chain over one bundle's entries. The ryx functions
// decide names, order and fallback, while this code supplies the file tests and lookups they ask
// for through callbacks and records what was tried. DictionaryBase passes SearchRoot on as such a
// callback, and DictionaryFiles appends its names to a base of that kind.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Reads variables as the library does, through one platform holder.
class Environment {
 public:
  const char* Get(const char* name) { return m_Holder.set(name); }

 private:
  CRyGetEnv m_Holder;
  // Members are destroyed in reverse order of declaration, so the release runs while m_Holder
  // still exists. Swapping the two would also bind it to a holder not yet constructed.
  HolderRelease m_Release{m_Holder};  // declared after the holder it frees
};

std::string Describe(const ryx::RootCandidate& c,
                     const std::string& executable) {
  // Indexed directly by c.level, so a level must lie in 0 to 3: 0 is the executable's own
  // directory, 3 the great-grandparent.
  static const char* const kLevels[] = {
      "the executable's directory", "the executable's parent directory",
      "the executable's grandparent directory",
      "the executable's great-grandparent directory"};
  switch (c.source) {
    case ryx::RootSource::kExecutable:
      return std::string(kLevels[c.level]) + " " + c.base + " (from " +
             executable + ")";
    case ryx::RootSource::kVariable:
      return std::string("the variable ") + c.variable + "=" + c.base;
    case ryx::RootSource::kCurrentDirectory:
      break;
  }
  return "the current directory";
}

}  // namespace

RootSearch SearchRoot(const std::string& executable, const char* name) {
  RootSearch result;
  Environment environment;
  const std::vector<ryx::RootCandidate> candidates = ryx::RootCandidates(
      executable, name, [&environment](const char* variable) {
        return environment.Get(variable);
      });
  // Starts as name so that the failure text has a directory to quote even when there are no
  // candidates; afterwards it holds the sub of the last one examined.
  const char* sub = name;
  for (const ryx::RootCandidate& c : candidates) {
    sub = c.sub;
    if (c.base.empty()) continue;  // never passes
    const std::string path = ryx::RootPath(c.base, c.sub);
    // Recorded before the test, so after a success the last element of tried equals root.
    result.tried.push_back(path);
    if (IsDirectory(path)) {
      result.found = true;
      result.source = c.source;
      result.root = path;
      result.base = c.base;
      result.how = Describe(c, executable);
      return result;
    }
  }
  result.how = std::string("no directory called \"") + (sub ? sub : "") +
               "\" next to the executable, in the five variables or in the "
               "current directory";
  return result;
}

const std::vector<BundleEntry>* BundleCatalogue::Find(
    const std::string& bundleName) const {
  // The index is used only when it has as many names as bundles; a catalogue filled without
  // positions takes the linear search below. The result points into bundles, so adding a bundle
  // can invalidate it.
  if (positions.size() == bundles.size()) {
    const auto it = positions.find(bundleName);
    return it == positions.end() ? nullptr : &bundles[it->second].second;
  }
  for (const auto& [name, entries] : bundles) {
    if (name == bundleName) return &entries;
  }
  return nullptr;
}

namespace {

const BundleEntry* FindLocale(const std::vector<BundleEntry>& entries,
                              std::string_view locale) {
  for (const BundleEntry& e : entries) {
    if (ryx::AsciiEquals(e.locale, locale)) return &e;
  }
  return nullptr;
}

// The question the library's registration asks of a bundle's entries.
auto LocaleTaken(const std::vector<BundleEntry>& entries) {
  return [&entries](std::string_view locale) {
    return FindLocale(entries, locale) != nullptr;
  };
}

// Registers each file the traversal reports, as the library's catalogue does.
auto LocaleAt(const std::vector<BundleEntry>& entries) {
  // The explicit return type matters: without it the lambda would return a copy, and a view of
  // that temporary string would dangle.
  return [&entries](std::size_t i) -> const std::string& {
    return entries[i].locale;
  };
}

// Keeps bundles, positions and m_Locales in step: one position identifies a bundle in both
// vectors.
class Scan final : public CRyTraverseCallback {
 public:
  explicit Scan(BundleCatalogue& catalogue) : m_Catalogue(catalogue) {}

  bool process(const char* name, bool isDirectory) override {
    if (isDirectory || name == nullptr) return true;
    const auto file = ryx::ParseBundleFileName(name);
    if (!file) return true;
    // The current size is the position a new bundle is about to take. The third distinct name gets
    // 2; a later file of that bundle leaves the map unchanged and finds 2 again.
    const auto [at, added] =
        m_Catalogue.positions.emplace(file->bundle, m_Catalogue.bundles.size());
    if (added) {
      m_Catalogue.bundles.emplace_back(file->bundle,
                                       std::vector<BundleEntry>());
      m_Locales.emplace_back();
    }
    // Both references are taken after the vectors have grown, since growth may move their
    // elements.
    std::vector<BundleEntry>& entries = m_Catalogue.bundles[at->second].second;
    KeyIndex& locales = m_Locales[at->second];
    ryx::RegisterBundleFile(
        file->locale,
        [&](std::string_view locale) {
          return locales.Find(locale, LocaleAt(entries)) != KeyIndex::kAbsent;
        },
        [&](std::string_view locale, bool isFile) {
          // Must precede the push_back, while entries.size() is still the new entry's position:
          // with two entries present, it stores 2.
          locales.Insert(locale, entries.size(), LocaleAt(entries));
          entries.push_back({std::string(locale), name, file->locale, isFile});
        });
    return true;
  }

 private:
  BundleCatalogue& m_Catalogue;
  std::vector<KeyIndex> m_Locales;  // per bundle, its entries' locales
};

}  // namespace

BundleCatalogue ScanBundles(const std::string& directory) {
  BundleCatalogue catalogue;
  catalogue.directory = directory;
  Scan scan(catalogue);
  RyTraverseDirectory(directory.c_str(), &scan);
  // Runs after the traversal because a bundle's own default may come from any of its files.
  for (auto& [bundle, entries] : catalogue.bundles) {
    if (!ryx::TakesEnglishDefault(LocaleTaken(entries))) continue;
    // Copied so that the original entry keeps its locale; the copy still names the same file. The
    // dereference relies on TakesEnglishDefault accepting only bundles that have this locale.
    BundleEntry fallback = *FindLocale(entries, ryx::kDefaultSourceLocale);
    fallback.locale = "";
    fallback.isFile = false;
    entries.push_back(fallback);
  }
  return catalogue;
}

BundleResolution ResolveBundle(const std::vector<BundleEntry>& entries,
                               const std::string& locale) {
  BundleResolution result;
  for (const std::string& step : ryx::LocaleFallbackChain(locale)) {
    // Added before the lookup, so the chain includes the matching step. If the steps are "fr_CA"
    // then "fr" and only "fr" has an entry, both are listed.
    result.chain.push_back(step);
    if (const BundleEntry* e = FindLocale(entries, step)) {
      result.found = true;
      result.entry = *e;
      return result;
    }
  }
  return result;
}

std::string DictionaryBase(const std::string& executable,
                           const RootSearch& resources, std::string* how) {
  // Stands unless the rules call the lambda below, which replaces it with the outcome of the
  // second search.
  std::string said = "the resource directory";
  std::string base = ryx::DictionaryBasePath(
      resources.found, resources.root, [&](const char* name) {
        const RootSearch language = SearchRoot(executable, name);
        said = language.found ? std::string("the directory \"") + name +
                                    "\" found by " + language.how
                              : std::string("neither \"") +
                                    ryx::kResourceDirectoryName + "\" nor \"" +
                                    name + "\" was found: the file-system root";
        // Empty when that search failed, which leaves the choice of base to DictionaryBasePath.
        return language.root;
      });
  if (how) *how = said;
  return base;
}

std::vector<DictionaryFile> DictionaryFiles(const std::string& base,
                                            const std::string& application,
                                            const std::string& language,
                                            const std::string& country) {
  std::vector<DictionaryFile> files;
  for (const std::string& name : ryx::DictionaryFileNames(
           application, ryx::DictionaryUpperCase(language.c_str()),
           ryx::DictionaryUpperCase(country.c_str()))) {
    if (name.empty()) continue;
    DictionaryFile f;
    f.displayName = name;
    // Joined without a separator, so base must already end in "/".
    f.path = base + name;
    // The stat check comes first because a directory can also pass access. A file that fails
    // either test is still listed, with exists false.
    f.exists = IsRegularFile(f.path) && ::access(f.path.c_str(), R_OK) == 0;
    files.push_back(f);
  }
  return files;
}

}  // namespace ryxtool
