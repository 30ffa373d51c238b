// SPDX-License-Identifier: Apache-2.0
// Where the library looks for a directory such as "resources" or "Language":
// the candidates of the search, in the order it tests them, as data.
//
//   1. the executable's directory and its three nearest ancestors;
//   2. the values of QALO_XLATE_ROOT, QALO_HB_ROOT, OMR_HOME, QALO_LQT_ROOT
//      and QALO_DV_ROOT, in that order (unset or empty ones skipped);
//   3. the current directory ".".
// The first candidate below which the name is a directory wins. Step 1 looks
// for the name as given; from step 2 on a leading "/" or "\" is dropped.
#ifndef RYXLATE_RULES_ROOT_CANDIDATES_H_
#define RYXLATE_RULES_ROOT_CANDIDATES_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ryx {

// The environment variables of step 2, in order.
inline constexpr const char* kRootVariables[] = {
    "QALO_XLATE_ROOT", "QALO_HB_ROOT", "OMR_HOME",
    "QALO_LQT_ROOT",   "QALO_DV_ROOT",
};

enum class RootSource { kExecutable, kVariable, kCurrentDirectory };

struct RootCandidate {
  RootSource source;
  // kExecutable: 0 for the executable's directory, 1 its parent, up to 3.
  int level = 0;
  // kVariable: the variable's name (one of kRootVariables).
  const char* variable = nullptr;
  // The directory searched in, as the search uses it (a variable's value
  // exactly as read; "" for the directory above "/", which never passes).
  std::string base;
  // The name looked for below it; points into the name given to
  // RootCandidates (or is null when that was null).
  const char* sub = nullptr;
};

// Reads one environment variable: its value, or null when it is unset. The
// value is copied before the next call.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The candidates of the search for `name`, in order. `executable` is the
// running executable's absolute path ("" when unknown: step 1 is left out,
// as it is for a path that does not begin with "/"). Keeps no state; the
// result refers to `name`, which must outlive it.
//
//   RootCandidates("/opt/app/bin/prog", "resources", env) ->
//     /opt/app/bin, /opt/app, /opt, "", then the variables that are set, "."
std::vector<RootCandidate> RootCandidates(std::string_view executable,
                                          const char* name,
                                          const EnvironmentReader& environment);

// The path a candidate tests: `base` less one trailing "/" or "\", then "/"
// and `sub` (nothing when `sub` is null). `base` must not be empty.
//
//   RootPath("/opt/app/", "resources") -> "/opt/app/resources"
std::string RootPath(std::string_view base, const char* sub);

// The names of the two directories the library searches for: the resource
// directory at load, the dictionary directory when there is none.
inline constexpr const char kResourceDirectoryName[] = "resources";
inline constexpr const char kLanguageDirectoryName[] = "Language";

// The dictionary base directory, as the dictionary side fixes it at its
// first lookup: `resourceDirectory` when the load-time search found the
// resource directory (`foundResources`), else what `searchLanguage(
// kLanguageDirectoryName)` returns (the directory its search finds, "" for
// none); then "/" (so "/" when neither was found). Throws what
// `searchLanguage` throws and std::bad_alloc.
template <class SearchLanguage>
std::string DictionaryBasePath(bool foundResources,
                               std::string_view resourceDirectory,
                               SearchLanguage&& searchLanguage) {
  std::string base = foundResources
                         ? std::string(resourceDirectory)
                         : std::string(searchLanguage(kLanguageDirectoryName));
  base += '/';
  return base;
}

}  // namespace ryx

#endif  // RYXLATE_RULES_ROOT_CANDIDATES_H_
