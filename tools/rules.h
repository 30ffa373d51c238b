// The library's documented lookup rules, reproduced so that the tool can
// explain an answer: the resource-root search, locale splitting, the bundle
// catalogue with its locale fallback, and the dictionary files a translator
// reads. What the tool reports as the answer always comes from the library;
// these rules only say how it came about.
#ifndef RYXLATE_TOOLS_RULES_H_
#define RYXLATE_TOOLS_RULES_H_

#include <string>
#include <vector>

namespace ryxtool {

// The environment variables the root search reads, in order.
extern const char* const kRootVariables[5];

// The outcome of the search for a directory called `name` (such as
// "resources"), made the way the library makes it at load.
enum class RootSource { kNone, kExecutable, kVariable, kCurrentDirectory };

struct RootSearch {
  bool found = false;
  RootSource source = RootSource::kNone;
  std::string root;  // the directory found, such as "/opt/app/resources"
  std::string base;  // the directory that holds it
  std::string how;   // in words: which candidate won, or why none did
  std::vector<std::string> tried;  // every candidate directory tested
};

// Searches as the library does: the executable's directory and three
// ancestors, then the five variables, then the current directory.
RootSearch SearchRoot(const std::string& executable, const char* name);

// Splits a locale at its first "-" (else its first "_") into a language and
// a two-letter country; returns the number of parts found (0, 1 or 2).
int SplitLocaleRule(const std::string& locale, std::string& language,
                    std::string& country);

// One entry of a bundle name's catalogue: a file, or a locale served by one.
struct BundleEntry {
  std::string locale;
  std::string fileName;   // the file that serves it, relative to the directory
  std::string fileLocale; // that file's own locale
  bool isFile = false;    // false: an alias or the default taken from "en"
};

// The bundle files of one resource directory, as its scan registers them.
struct BundleCatalogue {
  std::string directory;
  // Per bundle name (case-sensitive), its entries in registration order.
  std::vector<std::pair<std::string, std::vector<BundleEntry>>> bundles;

  const std::vector<BundleEntry>* Find(const std::string& bundleName) const;
};

// Scans `directory` the way the library does (names ending in ".properties",
// bundle name up to the first "_", first file of a locale wins, aliases for
// "xx_YY" locales, default from "en").
BundleCatalogue ScanBundles(const std::string& directory);

// The locale fallback of one request.
struct BundleResolution {
  bool found = false;
  BundleEntry entry;                // the entry that finally matched
  std::vector<std::string> chain;   // the locales tried, the request first
};

BundleResolution ResolveBundle(const std::vector<BundleEntry>& entries,
                               const std::string& locale);

// One dictionary file a translator tries, in the order it reads them.
struct DictionaryFile {
  std::string displayName;  // such as "FR-CA/(Common).lang"
  std::string path;
  bool exists = false;      // opens as a regular file
};

// The dictionary base directory of the library: `resources` + "/" when the
// load-time search found a resource directory, else the result of the
// search for "Language" + "/", else "/".
std::string DictionaryBase(const std::string& executable,
                           const RootSearch& resources, std::string* how);

// The files a dictionary translator for (application, language, country)
// tries below `base`: the language's common and application files, then,
// with a country, the same for the language and country. Language and
// country are upper-cased as the library does.
std::vector<DictionaryFile> DictionaryFiles(const std::string& base,
                                            const std::string& application,
                                            const std::string& language,
                                            const std::string& country);

// Upper case the way the library writes directory names.
std::string UpperUtf8(const std::string& text);

// True when `path` names a regular file (links followed).
bool IsRegularFile(const std::string& path);
// True when `path` names a directory (links followed).
bool IsDirectory(const std::string& path);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_RULES_H_
