// SPDX-License-Identifier: Apache-2.0
// The commands of the ryxlate tool, each declared in its own file
// (tools/commands/cmd_NAME.cpp), listed in the order of the overview.
#ifndef RYXLATE_TOOLS_COMMANDS_H_
#define RYXLATE_TOOLS_COMMANDS_H_

#include <string_view>
#include <vector>

#include "cli/command.h"

namespace ryxtool {

extern const Command kGetCommand;
extern const Command kCheckCommand;
extern const Command kExplainCommand;
extern const Command kDumpCommand;
extern const Command kFormatCommand;
extern const Command kStatsCommand;
extern const Command kExportCommand;
extern const Command kImportCommand;
extern const Command kConvertCommand;
extern const Command kPseudoCommand;
extern const Command kExtractCommand;
extern const Command kLogCommand;

// Every command, in the order of the overview.
const std::vector<const Command*>& Commands();

// The command called `name`, or null.
const Command* FindCommand(std::string_view name);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_COMMANDS_H_
