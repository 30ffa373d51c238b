// SPDX-License-Identifier: Apache-2.0
// Test support: real temporary directory trees and real child processes.
//
//   TempTree tree;
//   tree.WriteFile("resources/App_fr.properties", "Greeting=Bonjour\n");
//   std::string exe = tree.CopyExecutable(ProbePath(), "opt/app/bin/probe");
//   ChildResult r = RunChild({exe, "root"}, {{"QALO_HB_ROOT", tree.Path("x")}},
//                            tree.Path("."));
#ifndef RYXLATE_TESTS_SUPPORT_TEMP_TREE_H_
#define RYXLATE_TESTS_SUPPORT_TEMP_TREE_H_

#include <map>
#include <string>
#include <vector>

namespace ryx::test {

// A directory below the system's temporary directory, removed with all its
// contents when the object goes.
class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The tree's absolute root.
  const std::string& Root() const { return m_Root; }
  // The absolute path of `relative` inside the tree ("." is the root).
  std::string Path(const std::string& relative) const;
  // Creates a directory and its parents; returns its absolute path.
  std::string MakeDir(const std::string& relative);
  // Writes `content` (any bytes) to a file, creating its parents.
  std::string WriteFile(const std::string& relative,
                        const std::string& content);
  // Copies the executable `source` into the tree (mode 0755).
  std::string CopyExecutable(const std::string& source,
                             const std::string& relative);

 private:
  std::string m_Root;
};

// Reads a whole file; "" when it cannot be read.
std::string ReadFile(const std::string& path);
// Sets a file's modification (and access) time to `seconds` and
// `nanoseconds` since the epoch.
void SetModificationTime(const std::string& path, long seconds,
                         long nanoseconds = 0);

struct ChildResult {
  int exitCode = -1;  // the exit status, or 128 + signal number
  std::string out;    // standard output
  std::string err;    // standard error
};

// Runs `argv` in a child process with exactly the environment `env` (plus
// PATH and, under sanitizers, their option variables) and the working
// directory `cwd`; waits for it and collects its output. The child is killed
// after `timeoutSeconds`.
ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& env,
                     const std::string& cwd, int timeoutSeconds = 60);

// Runs `executable` followed by `arguments` in the root of `tree`, with only
// the environment RunChild always passes.
ChildResult RunInTree(const TempTree& tree, const std::string& executable,
                      const std::vector<std::string>& arguments);

// The path of the probe executable built beside the tests.
std::string ProbePath();

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_SUPPORT_TEMP_TREE_H_
