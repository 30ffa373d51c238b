// SPDX-License-Identifier: Apache-2.0
#include "tool_runner.h"

#include <stdexcept>

namespace ryx::test {

// Locates the built tool and examples through macros set by the build, throwing when one is
// undefined, and runs a copy of the tool inside a temporary tree. The constructor makes the copy
// once; each Run then puts its path first in the argument list.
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

// The tree is held by reference and used again in Run, so it must outlive the runner.
ToolRunner::ToolRunner(TempTree& tree, const std::string& relative)
    : m_Tree(tree), m_Path(tree.CopyExecutable(ToolPath(), relative)) {}

ChildResult ToolRunner::Run(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env,
                            const std::string& cwd) const {
  std::vector<std::string> argv = {m_Path};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild(argv, env, m_Tree.Path(cwd));
}

}  // namespace ryx::test
