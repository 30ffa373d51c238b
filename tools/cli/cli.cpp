// SPDX-License-Identifier: Apache-2.0
#include "cli/cli.h"

#include <cstdio>

#include "cli/private_root.h"
#include "system/process.h"
#include "view/lookup.h"

namespace ryxtool {

// Reports usage errors and runs a lookup command again in a child of this same tool, inside a
// private root. RerunWithResources takes a directory the user gave, RerunWithFoundResources the
// one SearchRoot finds; each builds its own leading words and ends in RerunInPrivateRoot, which
// starts the child and passes its exit status back. NoResourcesHint repeats the same search later,
// to explain an empty answer.
int UsageError(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "ryxlate %s: %s\n", command.c_str(), message.c_str());
  std::fprintf(stderr, "Try 'ryxlate %s --help'.\n", command.c_str());
  return kExitUsage;
}

namespace {

// Runs the tool again in a private root with `prefix` ("__resources DIR" or
// "__found DIR HOW") before the command and its arguments.
int RerunInPrivateRoot(const std::string& command,
                       std::vector<std::string> args,
                       const std::vector<std::string>& positional,
                       const std::vector<std::string>& options) {
  PrivateRoot root;
  if (!root.Ok()) {
    std::fprintf(stderr, "ryxlate %s: %s\n", command.c_str(),
                 root.Error().c_str());
    return kExitUsage;
  }
  // With the option "--count 3" and the argument "KEY", the child gets "__resources DIR COMMAND
  // --count 3 -- KEY". The "--" keeps an argument that starts with a dash from being read as an
  // option.
  args.push_back(command);
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("--");
  args.insert(args.end(), positional.begin(), positional.end());
  const ExitStatus status = root.RunTool(args);
  if (!status) {
    std::fprintf(stderr, "ryxlate %s: cannot start the tool again\n",
                 command.c_str());
    return kExitUsage;
  }
  // The tool's own exit codes stop at 2, so a higher status is reported here and turned into
  // kExitUsage.
  if (*status > 2) {
    std::fprintf(stderr,
                 "ryxlate %s: the lookup ended abnormally (status %d)\n",
                 command.c_str(), *status);
    return kExitUsage;
  }
  return *status;
}

}  // namespace

int RerunWithResources(const std::string& command, const std::string& directory,
                       const std::vector<std::string>& positional,
                       const std::vector<std::string>& options) {
  // Checked before any private root is made; an empty name gets the same message.
  if (directory.empty() || !IsDirectory(directory)) {
    std::fprintf(stderr, "ryxlate %s: no such directory: %s\n", command.c_str(),
                 directory.c_str());
    return kExitUsage;
  }
  return RerunInPrivateRoot(command, {"__resources", directory}, positional,
                            options);
}

int RerunWithFoundResources(const std::string& command,
                            const std::vector<std::string>& positional,
                            const std::vector<std::string>& options) {
  const RootSearch search = SearchRoot(SelfPath(), "resources");
  // -1 lies outside the exit codes, so RerunLookup can tell "nothing found" from a child's result.
  if (!search.found) return -1;
  return RerunInPrivateRoot(command,
                            {"__found", search.root, "found by " + search.how},
                            positional, options);
}

std::string NoResourcesHint(const ToolContext& context) {
  if (context.resourcesGiven) return "";
  const std::string self = SelfPath();
  const RootSearch search = SearchRoot(self, "resources");
  if (search.found) return "";
  std::string how;
  // A base other than "/" counts as dictionary files found, so there is nothing to explain.
  if (DictionaryBase(self, search, &how) != "/") return "";
  return "no resource directory found (" + search.how +
         "); give one with --resources DIR";
}

}  // namespace ryxtool
