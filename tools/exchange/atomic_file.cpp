// SPDX-License-Identifier: Apache-2.0
#include "exchange/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace ryxtool {

namespace {

// A temporary file that is removed unless it was renamed into place.
class TempFile {
 public:
  // Creates "<prefix><pid>.<n>" with the first free n, mode 0666 less the
  // umask (as any new file); Ok() is false when none can be made.
  explicit TempFile(const std::string& prefix) {
    for (unsigned n = 0; n < 100; ++n) {
      std::string candidate =
          prefix + std::to_string(::getpid()) + "." + std::to_string(n);
      m_Fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    0666);
      if (m_Fd >= 0) {
        m_Path = std::move(candidate);
        return;
      }
      if (errno != EEXIST) return;
    }
  }
  ~TempFile() {
    if (m_Fd >= 0) ::close(m_Fd);
    if (!m_Path.empty()) ::unlink(m_Path.c_str());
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
  // The file was renamed: nothing to remove.
  void Keep() { m_Path.clear(); }

 private:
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

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content,
                         std::string& error) {
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  const std::string name =
      slash == std::string::npos ? path : path.substr(slash + 1);
  const auto fail = [&error, &path](int err) {
    error = "cannot write " + path + ": " + std::strerror(err);
    return false;
  };
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    error = "cannot write " + path + ": not a regular file";
    return false;
  }
  TempFile temp(dir + "/." + name + ".");
  if (!temp.Ok()) return fail(errno);
  if (exists && ::fchmod(temp.Fd(), old.st_mode & 07777) != 0) {
    return fail(errno);
  }
  if (!WriteAll(temp.Fd(), content) || ::fsync(temp.Fd()) != 0)
    return fail(errno);
  if (!temp.Close()) return fail(errno);
  if (::rename(temp.Path().c_str(), path.c_str()) != 0) return fail(errno);
  temp.Keep();
  return true;
}

}  // namespace ryxtool
