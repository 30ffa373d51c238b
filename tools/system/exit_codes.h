// SPDX-License-Identifier: Apache-2.0
// The exit codes of the tool, which scripts rely on.
#ifndef RYXLATE_TOOLS_EXIT_CODES_H_
#define RYXLATE_TOOLS_EXIT_CODES_H_

namespace ryxtool {

constexpr int kExitFine = 0;      // done, nothing wrong
constexpr int kExitProblems = 1;  // done, and problems were found
constexpr int kExitUsage = 2;     // bad arguments, or a file could not be used

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_EXIT_CODES_H_
