// SPDX-License-Identifier: Apache-2.0
// Runs the ryxlate tool as a user would: a copy of it placed in a temporary
// tree (so that no directory near the build tree takes part in the library's
// resource search), with a controlled environment and working directory.
#ifndef RYXLATE_TESTS_TOOL_TOOL_RUNNER_H_
#define RYXLATE_TESTS_TOOL_TOOL_RUNNER_H_

#include <map>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "support/text.h"

namespace ryx::test {

// The tool as built.
std::string ToolPath();
// The shipped example directory (holding "resources").
std::string ExamplesDir();

class ToolRunner {
 public:
  // Copies the tool to "<tree>/tool/bin/ryxlate" (or `relative`).
  explicit ToolRunner(TempTree& tree,
                      const std::string& relative = "tool/bin/ryxlate");

  // Runs the tool with `args`, in `cwd` (relative to the tree, default its
  // root) with the environment `env`.
  ChildResult Run(const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env = {},
                  const std::string& cwd = ".") const;

  const std::string& Path() const { return m_Path; }

 private:
  TempTree& m_Tree;
  std::string m_Path;
};

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_TOOL_TOOL_RUNNER_H_
