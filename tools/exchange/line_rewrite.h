// SPDX-License-Identifier: Apache-2.0
// Rewriting some lines of a text file and keeping every other byte.
#ifndef RYXLATE_TOOLS_LINE_REWRITE_H_
#define RYXLATE_TOOLS_LINE_REWRITE_H_

#include <string>
#include <vector>

namespace ryxtool {

// Lines `firstLine`..`lastLine` (from 1, as the readers count lines split at
// line feeds) give way to `lines` (without their line ends).
struct LineReplacement {
  unsigned long firstLine = 0;
  unsigned long lastLine = 0;
  std::vector<std::string> lines;
};

// The physical lines of `content`, each with its line end ("\n" or "\r\n");
// the last one may have none.
std::vector<std::string> PhysicalLines(const std::string& content);

// `content` with the replacements (which must not overlap; any order) and
// with `appended` after its last line. New lines end as the file's first
// line ends ("\n" for a file without one); a last line without a line end
// gets one before anything is appended. Every other byte stays.
std::string RewriteLines(const std::string& content,
                         std::vector<LineReplacement> replacements,
                         const std::vector<std::string>& appended);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_LINE_REWRITE_H_
