// SPDX-License-Identifier: Apache-2.0
#include "support/host_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "support/temp_tree.h"

namespace ryx::test {

namespace {

// Bytes no change notification looks like; the first kRead are read.
constexpr char kContent[] = "the host's own bytes, not events\n";
// Fewer than the 33 bytes written, so the offset rests inside the file, and both a further read
// and a rewind show up as a different position.
constexpr off_t kRead = 9;

}  // namespace

HostFile::HostFile(int number, const std::string& path)
    : m_Number(number), m_Path(path) {
  ::close(number);
  // open returns the lowest free number, which is the one just closed unless a smaller one is
  // free.
  const int file =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) throw std::runtime_error("cannot open " + path);
  // sizeof counts the terminating null, which isn't written.
  const ssize_t size = sizeof kContent - 1;
  if (::write(file, kContent, size) != size ||
      ::lseek(file, 0, SEEK_SET) != 0) {
    ::close(file);
    throw std::runtime_error("cannot write " + path);
  }
  if (file != number) {
    // A lower number was free: the file is moved up to the one wanted.
    const bool moved = ::dup3(file, number, O_CLOEXEC) == number;
    ::close(file);
    if (!moved)
      throw std::runtime_error("cannot open " + path + " under its number");
  }
  char head[kRead];
  struct stat st;
  // Reading through the final number leaves its offset at 9, the position Untouched expects.
  if (::read(number, head, kRead) != kRead || ::fstat(number, &st) != 0) {
    throw std::runtime_error("cannot read " + path);
  }
  m_Inode = st.st_ino;
}

HostFile::~HostFile() { ::close(m_Number); }

// Reports the first difference found. The lseek by 0 only asks for the position, and ReadFile
// opens the path separately, so checking doesn't move the offset and can be repeated.
std::string HostFile::Untouched() const {
  struct stat st;
  if (::fstat(m_Number, &st) != 0) return "descriptor closed";
  if (st.st_ino != m_Inode) return "descriptor names another file";
  const off_t at = ::lseek(m_Number, 0, SEEK_CUR);
  if (at != kRead) return "read offset moved to " + std::to_string(at);
  if (ReadFile(m_Path) != kContent) return "content changed";
  return "";
}

}  // namespace ryx::test
