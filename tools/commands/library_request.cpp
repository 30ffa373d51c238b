// SPDX-License-Identifier: Apache-2.0
#include "commands/library_request.h"

namespace ryxtool {

// Rejects an empty name before any lookup, then lets a rerun finish the command, and fills `out`
// in this process only if none did.
int PutRequest(const Invocation& in, LookedUp& out) {
  const std::string& app = in.Arguments().at(0);
  if (app.empty())
    return UsageError(in.name(), "the application name is empty");
  if (int status = 0; RerunLookup(in, status)) return status;
  out = LookUp(app, in.Arguments().at(1), in.context().resourcesGiven,
               in.context().resourcesDir, in.context().resourcesHow);
  // `out` is already overwritten when this fails.
  if (!out.translator) {
    return UsageError(in.name(),
                      "the library gave no translator for '" + app + "'");
  }
  // Not 0, which a finished rerun can return as its status.
  return -1;
}

}  // namespace ryxtool
