// SPDX-License-Identifier: Apache-2.0
#include "common/resource_root.h"

#include <sys/stat.h>

#include <cstring>

#include "rules/holder_release.h"
#include "rules/root_candidates.h"
#include "ryi18n.h"

namespace {

// `candidate` with the current directory in front when it is relative, so
// that the host changing its directory later moves neither the resources nor
// the log; "." is the current directory itself. Kept as it is when the
// current directory cannot be told.
std::string Anchored(const char* candidate) {
  if (candidate[0] == '/') return candidate;
  CRyCurrentDirectory current;
  HolderRelease release(current);
  const char* here = current.text();
  if (here == nullptr || here[0] != '/') return candidate;
  std::string out(here);
  if (std::strcmp(candidate, ".") == 0) return out;
  if (out.back() != '/') out += '/';
  out += candidate;
  return out;
}

// The absolute path of the running executable, or "".
std::string ExecutablePath() {
  CRyExecutablePath executable;
  HolderRelease release(executable);
  const char* path = executable.text();
  return path != nullptr ? std::string(path) : std::string();
}

}  // namespace

bool checkdir(const char* base, const char* sub, std::string& out) {
  if (base == nullptr || *base == 0) return false;
  out = ryx::RootPath(base, sub);
  struct stat st;
  if (RyStat(out.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode);
}

bool GetXlateRoot(const char* name, std::string& root, std::string& base) {
  CRyGetEnv env;
  HolderRelease release(env);
  const std::vector<ryx::RootCandidate> candidates = ryx::RootCandidates(
      ExecutablePath(), name,
      [&env](const char* variable) { return env.set(variable); });
  for (const ryx::RootCandidate& candidate : candidates) {
    // The executable's directories are absolute already.
    const std::string directory =
        candidate.source == ryx::RootSource::kExecutable
            ? candidate.base
            : Anchored(candidate.base.c_str());
    if (checkdir(directory.c_str(), candidate.sub, root)) {
      base = directory;
      return true;
    }
  }
  root.clear();
  return false;
}
