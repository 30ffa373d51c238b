// SPDX-License-Identifier: Apache-2.0
#include "rules/root_candidates.h"

namespace ryx {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::vector<RootCandidate> RootCandidates(
    std::string_view executable, const char* name,
    const EnvironmentReader& environment) {
  std::vector<RootCandidate> candidates;
  if (!executable.empty() && executable[0] == '/') {
    std::string w(executable);
    for (int level = 0; level < 4; ++level) {
      const std::size_t cut = w.find_last_of("/\\");
      // A short path ends the walk early: "/prog" leaves "" after one cut, and the next round
      // finds no separator.
      if (cut == std::string::npos) break;
      w.erase(cut);
      candidates.push_back({RootSource::kExecutable, level, nullptr, w, name});
    }
  }
  const char* sub = name;
  // Only one separator goes, and only for the candidates below: the executable ones hold `name`
  // itself, so "/res" under "/opt" is tested as "/opt//res".
  if (sub != nullptr && IsSeparator(sub[0])) ++sub;
  for (const char* variable : kRootVariables) {
    const char* value = environment(variable);
    if (value == nullptr || *value == 0) continue;
    candidates.push_back({RootSource::kVariable, 0, variable, value, sub});
  }
  candidates.push_back({RootSource::kCurrentDirectory, 0, nullptr, ".", sub});
  return candidates;
}

std::string RootPath(std::string_view base, const char* sub) {
  std::string path(base);
  // A base of "/" becomes empty here and the slash added below restores it: "/" with "res" gives
  // "/res".
  if (!path.empty() && IsSeparator(path.back())) path.pop_back();
  if (sub != nullptr) {
    path += '/';
    path += sub;
  }
  return path;
}

}  // namespace ryx
