// SPDX-License-Identifier: Apache-2.0
#include "cli/private_root.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "RyXlate.h"
#include "ryi18n.h"
#include "view/lookup.h"

namespace fs = std::filesystem;

namespace ryxtool {

namespace {

std::string DirectoryOf(const void* symbol) {
  Dl_info info{};
  if (::dladdr(symbol, &info) == 0 || info.dli_fname == nullptr) return "";
  std::error_code ec;
  fs::path file = fs::canonical(info.dli_fname, ec);
  return ec ? std::string() : file.parent_path().string();
}

// The directories that hold the shared libraries the tool runs with
// (libRyXlate and libryi18n), joined with ":" for LD_LIBRARY_PATH.
std::string LoadedLibraryDirs() {
  std::string dirs =
      DirectoryOf(reinterpret_cast<const void*>(&getProductVersion));
  const std::string platform =
      DirectoryOf(reinterpret_cast<const void*>(&RyStat));
  if (!platform.empty() && platform != dirs) {
    dirs += dirs.empty() ? platform : ":" + platform;
  }
  return dirs;
}

}  // namespace

PrivateRoot::PrivateRoot() {
  if (!m_Dir.Ok()) {
    m_Error = "cannot make a temporary directory";
    return;
  }
  std::error_code ec;
  fs::create_directories(Resources(), ec);
  if (ec) {
    m_Error = "cannot make directories in " + Base() + ": " + ec.message();
    return;
  }
  // The library logs below its root, in "log": there the directory that
  // RYXLATE_LOG_DIR names, when it names one.
  if (const char* logDir = std::getenv("RYXLATE_LOG_DIR"); logDir && *logDir) {
    const fs::path target = fs::absolute(logDir, ec);
    if (!ec) fs::create_directories(target, ec);
    if (!ec) fs::create_directory_symlink(target, Base() + "/log", ec);
    if (ec) {
      m_Error = std::string("cannot log into ") + logDir + ": " + ec.message();
      return;
    }
  }
  const std::string self = SelfPath();
  if (self.empty()) {
    m_Error = "cannot tell where the tool itself lies (/proc/self/exe)";
    return;
  }
  m_Executable = self;
  // The search tries the executable's directory and its ancestors before any
  // variable: when one of them holds "resources", run a copy of the tool
  // from "<root>/bin", whose parent is the private root.
  const RootSearch own = SearchRoot(self, ryx::kResourceDirectoryName);
  if (own.found && own.source == ryx::RootSource::kExecutable) {
    const std::string copy = Base() + "/bin/ryxlate";
    fs::create_directories(Base() + "/bin", ec);
    if (!ec)
      fs::copy_file(self, copy, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::permissions(copy, fs::perms(0700), ec);
    if (ec) {
      m_Error = "cannot copy the tool into " + Base() + ": " + ec.message();
      return;
    }
    m_Executable = copy;
    m_LibraryPath = LoadedLibraryDirs();
    if (const char* old = std::getenv("LD_LIBRARY_PATH"); old && *old) {
      m_LibraryPath += std::string(":") + old;
    }
  }
}

ExitStatus PrivateRoot::RunTool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {m_Executable};
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> env = {{"QALO_XLATE_ROOT", Base()}};
  if (!m_LibraryPath.empty()) env["LD_LIBRARY_PATH"] = m_LibraryPath;
  return RunInherited(argv, env);
}

}  // namespace ryxtool
