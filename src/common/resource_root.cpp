#include "common/resource_root.h"

#include <sys/stat.h>

#include "common/holder_release.h"
#include "rules/root_candidates.h"
#include "ryi18n.h"

namespace {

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
    if (checkdir(candidate.base.c_str(), candidate.sub, root)) {
      base = candidate.base;
      return true;
    }
  }
  root.clear();
  return false;
}
