// SPDX-License-Identifier: Apache-2.0
#include "exchange/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "system/ending_signals.h"

namespace ryxtool {

namespace {

// A temporary file that is removed unless it was renamed into place, also
// when a signal ends the process while it exists.
class TempFile {
 public:
  // Creates "<prefix><pid>.<n>" with the first free n, mode 0666 less the
  // umask (as any new file); Ok() is false when none can be made.
  explicit TempFile(const std::string& prefix) {
    for (unsigned n = 0; n < 100; ++n) {
      std::string candidate =
          prefix + std::to_string(::getpid()) + "." + std::to_string(n);
      const BlockedEndingSignals blocked;
      m_Fd = ::open(candidate.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
      if (m_Fd >= 0) {
        m_Path = std::move(candidate);
        m_Removed.Arm(m_Path);
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  ~TempFile() {
    if (m_Fd >= 0) ::close(m_Fd);
    if (!m_Path.empty()) {
      const BlockedEndingSignals blocked;
      ::unlink(m_Path.c_str());
      m_Removed.Disarm();
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool Ok() const { return m_Fd >= 0; }
  int Fd() const { return m_Fd; }
  const std::string& Path() const { return m_Path; }

  // Closes the file; false when the close reports an error.
  bool Close() {
    const int fd = m_Fd;
    m_Fd = -1;
    return ::close(fd) == 0;
  }
  // Renames the complete file to `target`; false with errno set when it
  // cannot. Nothing is removed once it was.
  bool RenameTo(const std::string& target) {
    const BlockedEndingSignals blocked;
    if (::rename(m_Path.c_str(), target.c_str()) != 0) return false;
    m_Removed.Disarm();
    m_Path.clear();
    return true;
  }

 private:
  RemovedOnSignal m_Removed{RemovedOnSignal::Kind::kFile};
  std::string m_Path;
  int m_Fd = -1;
};

bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A device, a FIFO or the like: written where it is, as a shell's ">" would.
bool WriteInPlace(const std::string& target, std::string_view content,
                  int& err) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    err = errno;
    return false;
  }
  const bool written = WriteAll(fd, content);
  err = errno;
  if (::close(fd) != 0 && written) {
    err = errno;
    return false;
  }
  return written;
}

// The descriptor of this process that `path` names ("/dev/stdout",
// "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N"), else -1. Such a path is
// written through the descriptor, as the shell opened it: a pipe stays a
// pipe, a file opened to append is appended to.
int DescriptorNamed(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  const std::string prefixes[] = {
      "/dev/fd/", "/proc/self/fd/",
      "/proc/" + std::to_string(::getpid()) + "/fd/"};
  for (const std::string& prefix : prefixes) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string number = path.substr(prefix.size());
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos)
      return -1;
    return std::stoi(number);
  }
  return -1;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes,
                   std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char chunk[65536];
  while (true) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "."
         : slash == 0               ? "/"
                                    : path.substr(0, slash);
}

bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::string& error, const VerifyWritten& verify) {
  const auto fail = [&error, &path](const std::string& reason) {
    error = "cannot write " + path + ": " + reason;
    return false;
  };
  const auto failErrno = [&fail](int err) { return fail(std::strerror(err)); };

  const int fd = DescriptorNamed(path);
  if (fd >= 0) {
    if (verify) return fail("not a regular file");
    if (fd == STDOUT_FILENO) {
      std::cout.flush();
      if (std::fflush(stdout) != 0) return failErrno(errno);
    }
    if (::fcntl(fd, F_GETFD) < 0) return failErrno(errno);
    return WriteAll(fd, content) || failErrno(errno);
  }

  // The file that is replaced: `path`, or the final target of its links.
  std::string target = path;
  struct stat old {};
  bool exists = false;
  if (::lstat(path.c_str(), &old) == 0) {
    if (S_ISLNK(old.st_mode)) {
      char* real = ::realpath(path.c_str(), nullptr);
      if (real == nullptr) {
        return fail(std::string("the symbolic link cannot be followed (") +
                    std::strerror(errno) + ")");
      }
      target = real;
      std::free(real);
      if (::stat(target.c_str(), &old) != 0) return failErrno(errno);
    }
    exists = true;
  } else if (errno != ENOENT) {
    return failErrno(errno);
  }
  if (exists) {
    if (S_ISDIR(old.st_mode)) return failErrno(EISDIR);
    if (!S_ISREG(old.st_mode)) {
      if (verify) return fail("not a regular file");
      int err = 0;
      return WriteInPlace(target, content, err) || failErrno(err);
    }
    if (old.st_nlink > 1) {
      return fail("the file has " + std::to_string(old.st_nlink) +
                  " hard links, which replacing it would part; nothing is "
                  "written (break the links, or write to a copy)");
    }
    if ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o",
                    static_cast<unsigned>(old.st_mode & 07777));
      return fail(std::string("the file is read-only (mode ") + mode +
                  "); nothing is written");
    }
  }

  const std::string dir = DirectoryOf(target);
  const std::size_t slash = target.rfind('/');
  const std::string name =
      slash == std::string::npos ? target : target.substr(slash + 1);
  // Named after the target, cut so that a target name near the longest a
  // directory holds still leaves room for the dot and the number.
  TempFile temp(dir + "/." + name.substr(0, 200) + ".");
  if (!temp.Ok()) return failErrno(errno);
  if (exists) {
    // Owner and group first: a change of owner clears the set-ID bits.
    struct stat made {};
    if (::fstat(temp.Fd(), &made) != 0) return failErrno(errno);
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(temp.Fd(), old.st_uid, old.st_gid) != 0) {
      return fail("cannot keep its owner and group (" +
                  std::to_string(old.st_uid) + ":" +
                  std::to_string(old.st_gid) + "): " + std::strerror(errno) +
                  "; nothing is written");
    }
    if (::fchmod(temp.Fd(), old.st_mode & 07777) != 0) return failErrno(errno);
  }
  if (!WriteAll(temp.Fd(), content) || ::fsync(temp.Fd()) != 0)
    return failErrno(errno);
  if (!temp.Close()) return failErrno(errno);
  if (verify && !verify(temp.Path(), error)) return false;
  if (!temp.RenameTo(target)) return failErrno(errno);
  // The rename itself reaches the disk with the directory; the file is
  // replaced already, so a directory that cannot be flushed is no failure.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

namespace {
// A loss WriteStandardOutput told its caller of, who reports it.
bool g_StandardOutputLossTold = false;
}  // namespace

bool WriteStandardOutput(std::string_view content, std::string& error) {
  errno = 0;
  const bool ok = std::fwrite(content.data(), 1, content.size(), stdout) ==
                      content.size() &&
                  std::fflush(stdout) == 0;
  if (!ok) {
    error = std::string("cannot write to standard output: ") +
            std::strerror(errno != 0 ? errno : EIO);
    g_StandardOutputLossTold = true;
  }
  return ok;
}

bool WriteOutput(const std::string& path, std::string_view content,
                 std::string& error) {
  return path == "-" ? WriteStandardOutput(content, error)
                     : WriteFileAtomically(path, content, error);
}

bool FinishStandardOutput(std::string& error) {
  errno = 0;
  std::cout.flush();
  bool ok = !std::cout.bad();
  int err = errno;
  if (std::fflush(stdout) != 0) {
    ok = false;
    err = errno;
  }
  if (std::ferror(stdout) != 0) ok = false;
  // A closed standard output that nothing was written to loses nothing.
  errno = 0;
  if (std::fclose(stdout) != 0 && errno != EBADF) {
    ok = false;
    err = errno;
  }
  if (!ok && g_StandardOutputLossTold) {
    error.clear();
  } else if (!ok) {
    // The reason of a write that failed earlier is known only to the
    // stream that made it.
    error = "cannot write to standard output";
    if (err != 0) error += std::string(": ") + std::strerror(err);
  }
  return ok;
}

DirectoryLock::DirectoryLock(const std::string& directory,
                             const std::function<void()>& waiting,
                             LockCall lockCall) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    m_Error = "cannot lock " + directory + ": " + std::strerror(errno);
    return;
  }
  int status = lockCall(fd, LOCK_EX | LOCK_NB);
  if (status != 0 && errno == EWOULDBLOCK) {
    if (waiting) waiting();
    do {
      status = lockCall(fd, LOCK_EX);
    } while (status != 0 && errno == EINTR);
  }
  if (status != 0) {
    const int err = errno;
    m_Unsupported =
        err == ENOLCK || err == EBADF || err == EINVAL || err == EOPNOTSUPP;
    m_Error = "cannot lock " + directory + ": " + std::strerror(err);
    ::close(fd);
    return;
  }
  m_Fd = fd;
}

DirectoryLock::~DirectoryLock() {
  if (m_Fd >= 0) ::close(m_Fd);
}

}  // namespace ryxtool
