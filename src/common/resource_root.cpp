#include "common/resource_root.h"

#include <sys/stat.h>

#include <cstring>

#include "common/holder_release.h"
#include "ryi18n.h"

namespace {

// The environment variables searched, in order.
constexpr const char* kRootVariables[] = {
    "QALO_XLATE_ROOT", "QALO_HB_ROOT", "OMR_HOME", "QALO_LQT_ROOT",
    "QALO_DV_ROOT",
};

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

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

}  // namespace

bool checkdir(const char* base, const char* sub, std::string& out) {
  if (base == nullptr || *base == 0) return false;
  out = base;
  if (IsSeparator(out.back())) out.pop_back();
  if (sub != nullptr) {
    out += '/';
    out += sub;
  }
  struct stat st;
  if (RyStat(out.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode);
}

bool GetXlateRoot(const char* name, std::string& root, std::string& base) {
  {
    CRyExecutablePath executable;
    HolderRelease release(executable);
    const char* path = executable.text();
    if (path != nullptr && path[0] == '/') {
      std::string w(path);
      for (int i = 0; i < 4; ++i) {
        const std::string::size_type cut = w.find_last_of("/\\");
        if (cut == std::string::npos) break;
        w.erase(cut);
        if (checkdir(w.c_str(), name, root)) {
          base = w;
          return true;
        }
      }
    }
  }
  if (name != nullptr && IsSeparator(name[0])) ++name;
  {
    CRyGetEnv env;
    HolderRelease release(env);
    for (const char* variable : kRootVariables) {
      const char* value = env.set(variable);
      if (value == nullptr || *value == 0) continue;
      const std::string candidate = Anchored(value);
      if (checkdir(candidate.c_str(), name, root)) {
        base = candidate;
        return true;
      }
    }
  }
  const std::string current = Anchored(".");
  if (checkdir(current.c_str(), name, root)) {
    base = current;
    return true;
  }
  root.clear();
  return false;
}
