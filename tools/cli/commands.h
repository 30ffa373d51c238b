// SPDX-License-Identifier: Apache-2.0
// The commands of the ryxlate tool. Each takes the arguments after its name
// and returns the tool's exit code.
#ifndef RYXLATE_TOOLS_COMMANDS_H_
#define RYXLATE_TOOLS_COMMANDS_H_

#include <string>
#include <vector>

#include "cli/cli.h"

namespace ryxtool {

using Args = std::vector<std::string>;

int RunGet(const Args& args, const ToolContext& context);
int RunExplain(const Args& args, const ToolContext& context);
int RunDump(const Args& args, const ToolContext& context);
int RunCheck(const Args& args);
int RunFormat(const Args& args);
int RunStats(const Args& args);
int RunExport(const Args& args);
int RunImport(const Args& args);
int RunConvert(const Args& args);
int RunPseudo(const Args& args);
int RunExtract(const Args& args);
int RunLog(const Args& args, const ToolContext& context);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_COMMANDS_H_
