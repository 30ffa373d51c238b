// SPDX-License-Identifier: Apache-2.0
// Rewriting some lines of a text file and keeping every other byte, and
// replacing a file atomically.
#ifndef RYXLATE_TOOLS_LINE_REWRITE_H_
#define RYXLATE_TOOLS_LINE_REWRITE_H_

#include <functional>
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

// Replaces the file at `path` by `content`: writes a temporary file in the
// same directory, with the old file's permissions (a new file gets the
// usual ones, 0666 less the umask), flushes it to disk and renames it over
// `path`; `verify`, when given, reads the temporary file first and may stop
// the replacement (false, with its reason in `error`). A `path` that names
// no regular file is refused ("cannot write PATH: not a regular file"), as a
// rename would put a file in the place of a device or pipe. False with `error`
// when any step fails; `path` is then as it was and the temporary file is
// gone.
using VerifyWritten =
    std::function<bool(const std::string& tempPath, std::string& error)>;
bool ReplaceFileAtomically(const std::string& path, const std::string& content,
                           std::string& error,
                           const VerifyWritten& verify = nullptr);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_LINE_REWRITE_H_
