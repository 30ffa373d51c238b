// SPDX-License-Identifier: Apache-2.0
// The start shared by the commands that put one request to the library
// itself and tell what served it (explain, dump).
#ifndef RYXLATE_TOOLS_LIBRARY_REQUEST_H_
#define RYXLATE_TOOLS_LIBRARY_REQUEST_H_

#include "cli/command.h"
#include "view/answer.h"

namespace ryxtool {

// Asks the library for APP and LOCALE (the first two arguments, already
// counted by the caller) into `out`; with --resources, or when the library's
// search finds a resource directory, re-runs the command in a child that
// does so (see RerunLookup). Returns -1 to go on with `out`, else the exit code
// (a usage error for an empty APP or when the library gives no translator).
int PutRequest(const Invocation& in, LookedUp& out);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_LIBRARY_REQUEST_H_
