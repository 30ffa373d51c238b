// SPDX-License-Identifier: Apache-2.0
// Replacing a file so that readers see either the old or the new content.
#ifndef RYXLATE_TOOLS_ATOMIC_FILE_H_
#define RYXLATE_TOOLS_ATOMIC_FILE_H_

#include <string>
#include <string_view>

namespace ryxtool {

// Writes `content` to a temporary file in the directory of `path`, flushes it
// to disk and renames it to `path`. The new file takes the permission bits of
// the file it replaces, or 0666 less the umask for a new one. A `path` that
// names something other than a regular file (a device, a pipe, a directory)
// is refused ("cannot write PATH: not a regular file"). On any failure
// the temporary file is removed, `path` is left as it was and false is
// returned with `error` set ("cannot write PATH: REASON"). Safe to call from
// several threads for different paths.
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_ATOMIC_FILE_H_
