/*
 * Retraces the library's lookups on the file system and records the candidates along with the
 * answer. A SearchRoot result goes into DictionaryBase, whose answer ends in a slash so that
 * DictionaryFiles can put it straight before its relative names. On the bundle side, ScanBundles
 * builds a catalogue, Find picks one bundle name's entries from it, and ResolveBundle walks those
 * entries with ever shorter locales. The functions share no changing state; their results depend
 * on the arguments, the environment and the disk at the time of the call.
 */
#include "rules.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ryi18n.h"

namespace ryxtool {

// The order is the priority: SearchRoot stops at the first variable whose value holds the wanted
// directory.
const char* const kRootVariables[5] = {"QALO_XLATE_ROOT", "QALO_HB_ROOT",
                                       "OMR_HOME", "QALO_LQT_ROOT",
                                       "QALO_DV_ROOT"};

bool IsRegularFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// base without one trailing separator, then "/" and sub; whether it is a
// directory. An empty base is never tested.
bool CheckDir(const std::string& base, const std::string& sub,
              std::string& out) {
  // The base "/" loses its separator and gets it back, giving "/resources". `out` is overwritten
  // even when the test fails, so it means something only after true.
  if (base.empty()) return false;
  out = base;
  if (IsSeparator(out.back())) out.pop_back();
  out += "/";
  out += sub;
  return IsDirectory(out);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return text.size() >= n &&
         ::strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

}  // namespace

RootSearch SearchRoot(const std::string& executable, const char* name) {
  RootSearch result;
  std::string candidate;
  // Only an absolute path has ancestors that can be walked by cutting text; any other goes
  // straight to the variables.
  if (!executable.empty() && executable[0] == '/') {
    std::string w = executable;
    static const char* const kWhich[] = {"the executable's directory",
                                         "the executable's parent directory",
                                         "the executable's grandparent directory",
                                         "the executable's great-grandparent directory"};
    for (int step = 0; step < 4; ++step) {
      const std::size_t cut = w.find_last_of("/\\");
      if (cut == std::string::npos) break;
      // Each step drops the last component with its separator: "/opt/app/bin/tool" gives
      // "/opt/app/bin", then "/opt/app", then "/opt". One more cut leaves the empty text, which is
      // neither listed nor tested.
      w.erase(cut);
      if (!w.empty()) result.tried.push_back(w + "/" + name);
      if (CheckDir(w, name, candidate)) {
        result.found = true;
        result.source = RootSource::kExecutable;
        result.root = candidate;
        result.base = w;
        result.how = std::string(kWhich[step]) + " " + w + " (from " +
                     executable + ")";
        return result;
      }
    }
  }
  std::string sub = name;
  if (!sub.empty() && IsSeparator(sub[0])) sub.erase(0, 1);
  for (const char* variable : kRootVariables) {
    const char* value = std::getenv(variable);
    // A variable set to the empty text counts as unset.
    if (value == nullptr || *value == 0) continue;
    result.tried.push_back(std::string(value) + "/" + sub);
    if (CheckDir(value, sub, candidate)) {
      result.found = true;
      result.source = RootSource::kVariable;
      result.root = candidate;
      result.base = value;
      result.how = std::string("the variable ") + variable + "=" + value;
      return result;
    }
  }
  result.tried.push_back("./" + sub);
  if (CheckDir(".", sub, candidate)) {
    result.found = true;
    result.source = RootSource::kCurrentDirectory;
    result.root = candidate;
    result.base = ".";
    result.how = "the current directory";
    return result;
  }
  result.how = std::string("no directory called \"") + sub +
               "\" next to the executable, in the five variables or in the "
               "current directory";
  return result;
}

int SplitLocaleRule(const std::string& locale, std::string& language,
                    std::string& country) {
  language.clear();
  country.clear();
  if (locale.empty()) return 0;
  // A "-" anywhere takes precedence over "_", so the search for a second separator below can
  // succeed only in the "-" form. "fr_CA" gives "fr", "CA" and 2, while "zh_Hans_CN" gives only
  // "zh" and 1.
  std::size_t p = locale.find('-');
  if (p == std::string::npos) p = locale.find('_');
  if (p == std::string::npos) {
    language = locale;
    return 1;
  }
  language = locale.substr(0, p);
  const std::size_t q = locale.find('-', p + 1);
  if (q == std::string::npos) {
    if (locale.size() - p - 1 == 2) {
      country = locale.substr(p + 1);
      return 2;
    }
    return 1;
  }
  if (q - p - 1 == 2) {
    country = locale.substr(p + 1, 2);
    return 2;
  }
  // The middle part is not two characters long, so it is passed over as a script would be:
  // "zh-Hans-CN" gives "zh" and "CN". A fourth part is cut off.
  const std::size_t end = locale.find('-', q + 1);
  country = locale.substr(q + 1, end == std::string::npos ? std::string::npos
                                                          : end - q - 1);
  return 2;
}

// The pointer leads into this catalogue and holds only while `bundles` is unchanged.
const std::vector<BundleEntry>* BundleCatalogue::Find(
    const std::string& bundleName) const {
  for (const auto& [name, entries] : bundles) {
    if (name == bundleName) return &entries;
  }
  return nullptr;
}

namespace {

// Case is ignored, so "fr_ca" finds "fr_CA", but "-" and "_" stay different; the aliases of
// ScanBundles bridge that.
const BundleEntry* FindLocale(const std::vector<BundleEntry>& entries,
                              const std::string& locale) {
  for (const BundleEntry& e : entries) {
    if (EqualsIgnoringCase(e.locale, locale)) return &e;
  }
  return nullptr;
}

std::vector<std::string> SortedFiles(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (IsDirectory(directory + "/" + name)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  // readdir promises no order, and ScanBundles keeps the first file of a locale, so sorting by
  // bytes makes the winner predictable. A directory that cannot be opened gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

BundleCatalogue ScanBundles(const std::string& directory) {
  BundleCatalogue catalogue;
  catalogue.directory = directory;
  for (const std::string& name : SortedFiles(directory)) {
    if (!EndsWithIgnoringCase(name, ".properties")) continue;
    // 11 is the length of ".properties". "app_fr_CA.properties" leaves the stem "app_fr_CA", hence
    // bundle "app" and locale "fr_CA"; a stem without "_" is the bundle's default, with an empty
    // locale.
    const std::string stem = name.substr(0, name.size() - 11);
    const std::size_t cut = stem.find('_');
    const std::string bundle = stem.substr(0, cut);
    const std::string locale =
        cut == std::string::npos ? std::string() : stem.substr(cut + 1);
    auto it = std::find_if(catalogue.bundles.begin(), catalogue.bundles.end(),
                           [&](const auto& b) { return b.first == bundle; });
    if (it == catalogue.bundles.end()) {
      catalogue.bundles.emplace_back(bundle, std::vector<BundleEntry>());
      it = catalogue.bundles.end() - 1;
    }
    std::vector<BundleEntry>& entries = it->second;
    // With "app_FR.properties" and "app_fr.properties", the upper-case name sorts first and the
    // other is dropped.
    if (FindLocale(entries, locale) != nullptr) continue;
    entries.push_back({locale, name, locale, true});
    // Only a two-character language gets an alias, with every later "_" replaced too: "zh_Hans_CN"
    // is also served as "zh-Hans-CN". A file named "app_fr-CA.properties" sorts before
    // "app_fr_CA.properties", so it keeps its locale and no alias is added.
    if (locale.size() > 2 && locale[2] == '_') {
      std::string alias = locale;
      std::replace(alias.begin() + 2, alias.end(), '_', '-');
      if (FindLocale(entries, alias) == nullptr) {
        entries.push_back({alias, name, locale, false});
      }
    }
  }
  // This waits until all files are registered, so that "en" stands in only for a bundle with no
  // default file of its own.
  for (auto& [bundle, entries] : catalogue.bundles) {
    if (FindLocale(entries, "") != nullptr) continue;
    if (const BundleEntry* en = FindLocale(entries, "en")) {
      // The entry is copied before push_back, which may move the vector's elements and leave `en`
      // dangling. The copy keeps the English file's name and locale, so the source of the default
      // stays visible.
      BundleEntry fallback = *en;
      fallback.locale = "";
      fallback.isFile = false;
      entries.push_back(fallback);
    }
  }
  return catalogue;
}

BundleResolution ResolveBundle(const std::vector<BundleEntry>& entries,
                               const std::string& locale) {
  BundleResolution result;
  std::string current = locale;
  // "zh-Hans-CN" is tried as "zh-Hans-CN", "zh-Hans", "zh" and finally the empty default. Each cut
  // shortens the text, so the loop ends at the latest after the empty locale, which is looked up
  // before giving up.
  for (;;) {
    result.chain.push_back(current);
    if (const BundleEntry* e = FindLocale(entries, current)) {
      result.found = true;
      result.entry = *e;
      return result;
    }
    if (current.empty()) return result;
    std::size_t cut = current.rfind('-');
    if (cut == std::string::npos) cut = current.rfind('_');
    current = cut == std::string::npos ? std::string() : current.substr(0, cut);
  }
}

std::string UpperUtf8(const std::string& text) {
  CRyUTF8ToUpper upper(text.c_str());
  // The text is copied before the dynamic buffer is released. Reading through c_str() means that
  // anything after an embedded null is ignored.
  std::string result = upper.text() ? upper.text() : "";
  if (upper.m_IsDynamic) freeDynamicBuffer(upper.m_Dynamic);
  return result;
}

std::string DictionaryBase(const std::string& executable,
                           const RootSearch& resources, std::string* how) {
  if (resources.found) {
    if (how) *how = "the resource directory";
    return resources.root + "/";
  }
  // "Language" is searched for only when no resource directory was found, so a resource directory
  // wins even if it holds no dictionaries.
  const RootSearch language = SearchRoot(executable, "Language");
  if (language.found) {
    if (how) *how = "the directory \"Language\" found by " + language.how;
    return language.root + "/";
  }
  if (how) *how = "neither \"resources\" nor \"Language\" was found: the file-system root";
  return "/";
}

std::vector<DictionaryFile> DictionaryFiles(const std::string& base,
                                            const std::string& application,
                                            const std::string& language,
                                            const std::string& country) {
  const std::string iso = UpperUtf8(language);
  // The general directory comes before the country's: "fr" and "CA" with application "app" give
  // FR/(Common), FR/app, FR-CA/(Common), FR-CA/app.
  std::vector<std::string> dirs = {iso};
  if (!country.empty()) dirs.push_back(iso + "-" + UpperUtf8(country));
  std::vector<DictionaryFile> files;
  for (const std::string& dir : dirs) {
    for (const std::string& stem : {std::string("(Common)"), application}) {
      DictionaryFile f;
      f.displayName = dir + "/" + stem + ".lang";
      f.path = base + f.displayName;
      // Missing or unreadable files stay in the list with `exists` false, so a caller can show
      // what was tried.
      f.exists = IsRegularFile(f.path) && ::access(f.path.c_str(), R_OK) == 0;
      files.push_back(f);
    }
  }
  return files;
}

}  // namespace ryxtool
