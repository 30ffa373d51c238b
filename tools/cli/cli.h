// SPDX-License-Identifier: Apache-2.0
// Command-line plumbing shared by the tool's commands: exit codes, usage
// errors, and the re-run of a command with another resource directory.
#ifndef RYXLATE_TOOLS_CLI_H_
#define RYXLATE_TOOLS_CLI_H_

#include <string>
#include <vector>

#include "system/exit_codes.h"

namespace ryxtool {

// The words of a command line.
using Args = std::vector<std::string>;

// What the running command knows about its resource directory.
struct ToolContext {
  // True in the child started for --resources: the library's catalogue has
  // been pointed at `resourcesDir`, which the dictionary side reads too.
  bool resourcesGiven = false;
  std::string resourcesDir;
  // How the parent came by `resourcesDir` when the library's own search
  // found it, in words ("" when it was given with --resources).
  std::string resourcesHow;
};

// Prints "ryxlate COMMAND: MESSAGE" and a hint to standard error; returns
// kExitUsage.
int UsageError(const std::string& command, const std::string& message);

// Runs `command` again in a child whose library reads its bundles and its
// dictionary files from `directory` (and writes its log in a private
// directory), with `options` (such as "--count", "3") before the positional
// arguments; returns the child's exit code.
int RerunWithResources(const std::string& command, const std::string& directory,
                       const std::vector<std::string>& positional,
                       const std::vector<std::string>& options = {});

// For a lookup command run without --resources: when the library's search
// finds a resource directory, runs the command again as RerunWithResources
// does, with that directory, so that the answers stay the library's own
// and its log goes to the private directory (or RYXLATE_LOG_DIR); returns
// the child's exit code, or -1 when no resource directory was found and
// the command goes on in this process.
int RerunWithFoundResources(const std::string& command,
                            const std::vector<std::string>& positional,
                            const std::vector<std::string>& options = {});

// The line that explains an empty answer when the library found no
// resource directory and no dictionary files ("" when it found either).
std::string NoResourcesHint(const ToolContext& context);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_CLI_H_
