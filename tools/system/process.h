// SPDX-License-Identifier: Apache-2.0
// Child processes and private temporary directories of the tool.
#ifndef RYXLATE_TOOLS_PROCESS_H_
#define RYXLATE_TOOLS_PROCESS_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "system/ending_signals.h"

namespace ryxtool {

// A private directory below the system's temporary directory, with its
// canonical path, removed with everything in it when the object goes, or
// when a signal ends the tool (ending_signals.h).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // False when the directory could not be made; Path() is then "".
  bool Ok() const { return !m_Path.empty(); }
  const std::string& Path() const { return m_Path; }

 private:
  RemovedOnSignal m_Removed;
  std::string m_Path;
};

// The absolute path of the running tool, "" when unknown.
std::string SelfPath();

// How a child ended: its exit status, or 128 + the signal that ended it;
// nullopt when it could not be started at all.
using ExitStatus = std::optional<int>;

// Runs `argv` with the tool's own environment changed by `setEnv`, standard
// input from /dev/null and standard output and error shared with the tool;
// waits for it.
ExitStatus RunInherited(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& setEnv);

// As RunInherited, but the child's standard error is collected into
// `errors` instead of shared (through a file in `scratchDir`, which must be
// a private directory).
ExitStatus RunCollectingErrors(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& setEnv,
                               const std::string& scratchDir,
                               std::string& errors);

// As RunCollectingErrors, with the child's standard output collected into
// `output` too (through another file in `scratchDir`).
ExitStatus RunCollectingOutput(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& setEnv,
                               const std::string& scratchDir,
                               std::string& output, std::string& errors);

// The path of the program `name` found in the directories of PATH (as a
// shell would find it), or "" when there is none. A name with a "/" is
// returned as it is.
std::string FindProgram(const std::string& name);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_PROCESS_H_
