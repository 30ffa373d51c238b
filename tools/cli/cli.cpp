// SPDX-License-Identifier: Apache-2.0
#include "cli/cli.h"

#include <cstdio>

#include "cli/private_root.h"
#include "view/lookup.h"

namespace ryxtool {

int UsageError(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "ryxlate %s: %s\n", command.c_str(), message.c_str());
  std::fprintf(stderr, "Try 'ryxlate %s --help'.\n", command.c_str());
  return kExitUsage;
}

int RerunWithResources(const std::string& command, const std::string& directory,
                       const std::vector<std::string>& positional,
                       const std::vector<std::string>& options) {
  if (directory.empty() || !IsDirectory(directory)) {
    std::fprintf(stderr, "ryxlate %s: no such directory: %s\n", command.c_str(),
                 directory.c_str());
    return kExitUsage;
  }
  PrivateRoot root;
  if (!root.Ok()) {
    std::fprintf(stderr, "ryxlate %s: %s\n", command.c_str(),
                 root.Error().c_str());
    return kExitUsage;
  }
  std::vector<std::string> args = {"__resources", directory, command};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("--");
  args.insert(args.end(), positional.begin(), positional.end());
  const ExitStatus status = root.RunTool(args);
  if (!status) {
    std::fprintf(stderr, "ryxlate %s: cannot start the tool again\n",
                 command.c_str());
    return kExitUsage;
  }
  if (*status > 2) {
    std::fprintf(stderr,
                 "ryxlate %s: the lookup ended abnormally (status %d)\n",
                 command.c_str(), *status);
    return kExitUsage;
  }
  return *status;
}

}  // namespace ryxtool
