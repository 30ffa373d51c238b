// SPDX-License-Identifier: Apache-2.0
#include "tool_runner.h"

#include <filesystem>
#include <stdexcept>

namespace ryx::test {

// Puts a copy of the built tool into a temporary tree and runs it there as a child process. The
// constructor copies the binary first and then links the library directory beside the copy, so
// that Run can start it from a directory of the tree. The source paths come from build macros, and
// one left undefined turns into an exception when it is needed.
std::string ToolPath() {
#ifdef RYX_TOOL_PATH
  return RYX_TOOL_PATH;
#else
  throw std::runtime_error("RYX_TOOL_PATH not set by the build");
#endif
}

std::string ExamplesDir() {
#ifdef RYX_EXAMPLES_DIR
  return RYX_EXAMPLES_DIR;
#else
  throw std::runtime_error("RYX_EXAMPLES_DIR not set by the build");
#endif
}

namespace {

// The tool finds its libraries relative to itself, as installed: beside the
// copy, the build's library directory takes the place of the installed one.
void LinkLibrariesBeside(const std::string& copy) {
#ifdef RYX_LIBRARY_DIR
  namespace fs = std::filesystem;
  const fs::path built = fs::path(ToolPath()).parent_path();
  // With the tool in /b/bin and the libraries in /b/lib the relative path is "../lib", so a copy
  // in T/tool/bin gets its link at T/tool/bin/../lib.
  const fs::path link =
      fs::path(copy).parent_path() / fs::relative(RYX_LIBRARY_DIR, built);
  fs::create_directories(link.parent_path());
  // A second runner in the same tree finds the link already there; creating it again would throw.
  if (!fs::exists(link)) fs::create_directory_symlink(RYX_LIBRARY_DIR, link);
#else
  (void)copy;
  throw std::runtime_error("RYX_LIBRARY_DIR not set by the build");
#endif
}

}  // namespace

ToolRunner::ToolRunner(TempTree& tree, const std::string& relative)
    : m_Tree(tree), m_Path(tree.CopyExecutable(ToolPath(), relative)) {
  LinkLibrariesBeside(m_Path);
}

ChildResult ToolRunner::Run(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env,
                            const std::string& cwd) const {
  std::vector<std::string> argv = {m_Path};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild(argv, env, m_Tree.Path(cwd));
}

}  // namespace ryx::test
