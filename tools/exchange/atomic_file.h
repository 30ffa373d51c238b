// SPDX-License-Identifier: Apache-2.0
// Every file and every byte of standard output the tool writes goes through
// here: a file is replaced so that readers see either the old or the whole
// new content, and each write, flush and close is checked.
#ifndef RYXLATE_TOOLS_ATOMIC_FILE_H_
#define RYXLATE_TOOLS_ATOMIC_FILE_H_

#include <functional>
#include <string>
#include <string_view>

namespace ryxtool {

// Reads all of `path` (following links); false with `reason` (the system's
// message) when it cannot be opened or a read fails (a directory fails at
// its first read).
bool ReadWholeFile(const std::string& path, std::string& bytes,
                   std::string& reason);

// The directory of `path` as a path: "." for a bare name, "/" at the root.
std::string DirectoryOf(const std::string& path);

// Called with the path of the complete temporary file just before it is
// renamed into place; false (with the reason in `error`) stops the
// replacement.
using VerifyWritten =
    std::function<bool(const std::string& tempPath, std::string& error)>;

// Replaces the file at `path` by `content`.
//
// A symbolic link is followed (to its final target) and the target is
// replaced in its own directory, so the link stays a link. The new content
// goes to a temporary file in that directory, which takes the old file's
// owner, group and permission bits (0666 less the umask for a new file), is
// flushed to disk, shown to `verify` (when given) and renamed over the
// target. What is not a regular file (a device such as "/dev/null", a FIFO)
// is written in place. A path naming a descriptor of this process
// ("/dev/stdout", "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N") is written
// through that descriptor, at its offset: a pipe stays a pipe, a file the
// shell opened to append keeps what it held.
//
// Refused, with nothing written: a file with more than one hard link
// (replacing it would part it from its other names), a read-only file (no
// write permission bit, or no write access for this user), a file whose
// owner or group this user cannot give the new one, a symbolic link whose
// target is missing.
//
// False with `error` ("cannot write PATH: REASON", or the reason `verify`
// gave) on any failure; the target is then as it was and no temporary file
// remains. A write past the file size limit is such a failure ("File too
// large"). The first call installs handlers for SIGHUP, SIGINT, SIGQUIT and
// SIGTERM (those not ignored at the time) that remove the temporary files
// being written and end the process by the signal; the target is then
// either the old file or the whole new one. Opens everything close-on-exec;
// safe to call from several threads for different paths.
bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::string& error,
                         const VerifyWritten& verify = nullptr);

// `content` to standard output, flushed and checked. False with `error`
// ("cannot write to standard output: REASON").
bool WriteStandardOutput(std::string_view content, std::string& error);

// `content` to `path`, or to standard output for "-".
bool WriteOutput(const std::string& path, std::string_view content,
                 std::string& error);

// Flushes std::cout and stdout and closes standard output. False with
// `error` when anything the process wrote there was lost; `error` is empty
// when a loss was already told by WriteStandardOutput (its caller reports
// it). Call once, last.
bool FinishStandardOutput(std::string& error);

// An exclusive advisory lock (flock) on a directory, held for the object's
// life, so that tools that rewrite files below it take turns. Blocks until
// the lock is free; `waiting` is called once if it has to wait.
class DirectoryLock {
 public:
  DirectoryLock(const std::string& directory,
                const std::function<void()>& waiting = nullptr);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // False when the directory could not be opened or locked; `Error()` says
  // why.
  bool Held() const { return m_Fd >= 0; }
  const std::string& Error() const { return m_Error; }

 private:
  int m_Fd = -1;
  std::string m_Error;
};

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_ATOMIC_FILE_H_
