// SPDX-License-Identifier: Apache-2.0
#include "cli/commands.h"

namespace ryxtool {

// Keeps the one ordered table of commands, built on the first call, and finds a command in it by
// exact name. It stores pointers to the commands, not copies, and a command left out of it cannot
// be found by FindCommand.
const std::vector<const Command*>& Commands() {
  static const std::vector<const Command*> all = {
      &kGetCommand,     &kCheckCommand,  &kExplainCommand, &kDumpCommand,
      &kFormatCommand,  &kStatsCommand,  &kExportCommand,  &kImportCommand,
      &kConvertCommand, &kPseudoCommand, &kExtractCommand, &kLogCommand};
  return all;
}

const Command* FindCommand(std::string_view name) {
  for (const Command* c : Commands()) {
    if (name == c->name) return c;
  }
  return nullptr;
}

}  // namespace ryxtool
