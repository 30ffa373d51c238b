// SPDX-License-Identifier: Apache-2.0
#include "common/diagnostics_log.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <utility>

#include "common/resource_root.h"
#include "rules/log_text.h"
#include "ryi18n.h"

namespace {

// Permission bits of what the log makes, before the umask: writable by the
// owner only, so nobody else can plant a link that the product appends to.
constexpr int kLogDirectoryMode = 0755;
constexpr int kLogFileMode = 0644;

// The log file as a stream: a line is collected in memory and handed to the
// file in one append when the stream is flushed. The descriptor, opened
// close-on-exec, is kept between lines but never trusted: a host may close
// descriptors it did not open and give the number to a file of its own. So
// before each line it must still name the file it was opened on (device and
// serial number) for appending, and the log's path must still name that
// file. A number found taken is left to its new owner, untouched; a log file
// removed or renamed away (its "log" directory too) is made anew, and the
// old descriptor is closed once the new one is open; until then lines go on
// to the old file.
class LogFileBuffer final : public std::streambuf {
 public:
  // `directory`: the "log" directory to make again when it is gone, or ""
  // when the file lies directly in the root.
  LogFileBuffer(std::string path, std::string directory)
      : m_Path(std::move(path)), m_Directory(std::move(directory)) {}

  // Opens the file for appending (made when missing); false when it cannot
  // be opened.
  bool Open() { return Reopen(); }

  // Drops what a failed line left unwritten.
  void Discard() noexcept { m_Line.clear(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
      return traits_type::not_eof(c);
    }
    m_Line.push_back(traits_type::to_char_type(c));
    return c;
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    m_Line.append(s, static_cast<std::size_t>(n));
    return n;
  }

  int sync() override {
    if (m_Line.empty()) return 0;
    KeepOwnDescriptor();
    if (m_Fd >= 0 && !NamedByPath()) Reopen();
    if (m_Fd < 0) Reopen();
    const bool written = m_Fd >= 0 && WriteAll(m_Fd);
    m_Line.clear();
    return written ? 0 : -1;
  }

 private:
  // Forgets the descriptor, without closing it, unless it still names the
  // log file opened for appending.
  void KeepOwnDescriptor() noexcept {
    if (m_Fd < 0) return;
    struct stat st;
    const int flags = ::fcntl(m_Fd, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) != O_WRONLY ||
        (flags & O_APPEND) == 0 || ::fstat(m_Fd, &st) != 0 ||
        st.st_dev != m_Device || st.st_ino != m_Serial) {
      m_Fd = -1;
    }
  }

  // Whether the log's path names the file of the descriptor.
  bool NamedByPath() const noexcept {
    struct stat st;
    return ::stat(m_Path.c_str(), &st) == 0 && st.st_dev == m_Device &&
           st.st_ino == m_Serial;
  }

  // Opens the path anew, the "log" directory made again when it is gone; on
  // success the descriptor kept so far, proven the library's own, is closed.
  bool Reopen() noexcept {
    int fd = OpenPath();
    if (fd < 0 && errno == ENOENT && !m_Directory.empty() &&
        RyMakeDir(m_Directory.c_str(), kLogDirectoryMode) == 0) {
      fd = OpenPath();
    }
    struct stat st;
    if (fd < 0) return false;
    if (::fstat(fd, &st) != 0) {
      ::close(fd);
      return false;
    }
    if (m_Fd >= 0) ::close(m_Fd);
    m_Fd = fd;
    m_Device = st.st_dev;
    m_Serial = st.st_ino;
    return true;
  }

  int OpenPath() const noexcept {
    // O_NONBLOCK: a FIFO planted under the name, with nobody reading it,
    // refuses the line instead of stopping the host.
    return ::open(
        m_Path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
        static_cast<mode_t>(kLogFileMode));
  }

  bool WriteAll(int fd) const noexcept {
    const char* at = m_Line.data();
    std::size_t left = m_Line.size();
    while (left > 0) {
      const ssize_t n = ::write(fd, at, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
    return true;
  }

  const std::string m_Path;
  const std::string m_Directory;
  std::string m_Line;
  int m_Fd = -1;
  dev_t m_Device = 0;
  ino_t m_Serial = 0;
};

// The log file's stream with its buffer; made once, never destroyed.
struct LogFileStream {
  LogFileStream(std::string path, std::string directory)
      : buffer(std::move(path), std::move(directory)), stream(&buffer) {}
  LogFileBuffer buffer;
  std::ostream stream;
};

// Set when the log is the file; guarded by g_LogLock.
LogFileStream* s_FileStream = nullptr;

void WriteEscaped(std::ostream& out, std::string_view text) {
  ryx::WriteLogText(text, [&out](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
}

// Set once at exit; constant-initialised, so it outlives every object that
// could still log.
std::atomic<bool> s_LogClosed{false};

}  // namespace

void CloseLogForExit() noexcept {
  s_LogClosed.store(true, std::memory_order_release);
}

std::ostream* getLogFile(const std::string& dir) {
  if (s_LogStream != nullptr) return s_LogStream;
  const std::string d = dir.empty() ? std::string(".") : dir;
  std::string path;
  std::string directory;
  if (checkdir(d.c_str(), "log", path) ||
      RyMakeDir(path.c_str(), kLogDirectoryMode) == 0) {
    directory = path;
  } else {
    path = d;
  }
  path += "/translate.log";
  auto file =
      std::make_unique<LogFileStream>(std::move(path), std::move(directory));
  if (file->buffer.Open()) {
    s_FileStream = file.release();  // lives for the rest of the process
    s_LogStream = &s_FileStream->stream;
  } else {
    s_LogStream = &std::cout;
  }
  return s_LogStream;
}

namespace ryx::internal {

void LogPart::WriteTo(std::ostream& out) const {
  if (!m_IsNumber) {
    WriteEscaped(out, m_Text);
    return;
  }
  // std::to_chars ignores every locale.
  char digits[24];
  char* end = digits;
  if (m_IsNegative) *end++ = '-';
  end = std::to_chars(end, digits + sizeof digits, m_Magnitude).ptr;
  out.write(digits, end - digits);
}

void WriteLogParts(const std::string& dir,
                   std::initializer_list<LogPart> parts) {
  if (s_LogClosed.load(std::memory_order_acquire)) return;
  CpaLockGuard guard(g_LogLock);
  std::ostream& out = *getLogFile(dir);
  if (s_FileStream != nullptr && &out == &s_FileStream->stream) {
    // A line that failed before (no memory, a full disk) leaves nothing
    // behind for this one.
    s_FileStream->buffer.Discard();
    out.clear();
  }
  try {
    for (const LogPart& part : parts) part.WriteTo(out);
    out.put('\n');
    out.flush();
  } catch (abi::__forced_unwind&) {
    throw;  // a cancelled thread must go on unwinding
  } catch (...) {
    // A failed write stays the log's own affair; the lookup goes on.
  }
}

}  // namespace ryx::internal
