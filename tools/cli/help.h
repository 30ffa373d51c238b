// SPDX-License-Identifier: Apache-2.0
// What the tool tells its users, derived from the commands' declarations
// (command.h): the overview, each command's --help, and the bash completion.
#ifndef RYXLATE_TOOLS_CLI_HELP_H_
#define RYXLATE_TOOLS_CLI_HELP_H_

#include <string>
#include <vector>

#include "cli/command.h"

namespace ryxtool {

// "ryxlate --help": the commands with their summaries, and the exit codes.
std::string OverviewHelp(const std::vector<const Command*>& commands);

// "ryxlate NAME --help": the usage lines (wrapped at 79 columns), the text
// about the command, its options with their help, and its closing text.
std::string CommandHelp(const Command& command);

// The usage lines of every command, "ryxlate NAME FORM" each, unwrapped,
// in order: what the manual page's synopsis shows.
std::vector<std::string> UsageLines(
    const std::vector<const Command*>& commands);

// The bash completion script of the tool (completion/ryxlate.bash).
std::string BashCompletion(const std::vector<const Command*>& commands);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_CLI_HELP_H_
