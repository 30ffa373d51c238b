// SPDX-License-Identifier: Apache-2.0
// The library's lookup, retraced with the library's own rules so that the
// tool can explain an answer: which candidate of the root search won, the
// bundle files of a directory as its catalogue registers them, the locale
// fallback of one request, and the dictionary files a translator reads. What
// the tool reports as the answer always comes from the library; this only
// says how it came about.
#ifndef RYXLATE_TOOLS_LOOKUP_H_
#define RYXLATE_TOOLS_LOOKUP_H_

#include <string>
#include <unordered_map>
#include <vector>

#include "rules/root_candidates.h"

namespace ryxtool {

// The outcome of the search for a directory called `name` (such as
// "resources"), made the way the library makes it at load.
struct RootSearch {
  bool found = false;
  ryx::RootSource source = ryx::RootSource::kCurrentDirectory;
  std::string root;  // the directory found, such as "/opt/app/resources"
  std::string base;  // the directory that holds it
  std::string how;   // in words: which candidate won, or why none did
  std::vector<std::string> tried;  // every candidate directory tested
};

// Walks the candidates of the library's search (ryx::RootCandidates) for
// the executable at `executable`, with this process's environment.
RootSearch SearchRoot(const std::string& executable, const char* name);

// One entry of a bundle name's catalogue: a file, or a locale served by one.
struct BundleEntry {
  std::string locale;
  std::string fileName;    // the file that serves it, relative to the directory
  std::string fileLocale;  // that file's own locale
  bool isFile = false;     // false: an alias or the default taken from "en"
};

// The bundle files of one resource directory, as its scan registers them.
struct BundleCatalogue {
  std::string directory;
  // Per bundle name (case-sensitive), its entries in registration order.
  std::vector<std::pair<std::string, std::vector<BundleEntry>>> bundles;
  // The position of each name in `bundles` (ScanBundles fills it; Find
  // looks through `bundles` when it does not cover them all).
  std::unordered_map<std::string, std::size_t> positions;

  const std::vector<BundleEntry>* Find(const std::string& bundleName) const;
};

// Registers the files of `directory` in the order of the library's traversal,
// with the names the rules give them (ryx::ParseBundleFileName): the first
// file of a locale wins, an alias (ryx::BundleLocaleAlias) is added when no
// entry has it, and a bundle name without a default gets its "en" file.
BundleCatalogue ScanBundles(const std::string& directory);

// The locale fallback of one request.
struct BundleResolution {
  bool found = false;
  BundleEntry entry;               // the entry that finally matched
  std::vector<std::string> chain;  // the locales tried, the request first
};

// Tries the locales of ryx::LocaleFallbackChain(locale) in order, each
// compared ignoring ASCII case, and stops at the first entry.
BundleResolution ResolveBundle(const std::vector<BundleEntry>& entries,
                               const std::string& locale);

// One dictionary file a translator tries, in the order it reads them.
struct DictionaryFile {
  std::string displayName;  // such as "FR-CA/(Common).lang"
  std::string path;
  bool exists = false;  // opens as a regular file
};

// The dictionary base directory of the library: `resources` + "/" when the
// load-time search found a resource directory, else the result of the
// search for "Language" + "/", else "/".
std::string DictionaryBase(const std::string& executable,
                           const RootSearch& resources, std::string* how);

// The files a dictionary translator for (application, language, country)
// tries below `base` (ryx::DictionaryFileNames, language and country
// upper-cased as the library does); a name that would lead out of the base
// is left out.
std::vector<DictionaryFile> DictionaryFiles(const std::string& base,
                                            const std::string& application,
                                            const std::string& language,
                                            const std::string& country);

// True when `path` names a regular file (links followed).
bool IsRegularFile(const std::string& path);
// True when `path` names a directory (links followed).
bool IsDirectory(const std::string& path);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_LOOKUP_H_
