// SPDX-License-Identifier: Apache-2.0
#include "exchange/line_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ryxtool {

std::vector<std::string> PhysicalLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(content.substr(start));
      break;
    }
    lines.push_back(content.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

std::string RewriteLines(const std::string& content,
                         std::vector<LineReplacement> replacements,
                         const std::vector<std::string>& appended) {
  const std::vector<std::string> lines = PhysicalLines(content);
  std::string eol = "\n";
  if (!lines.empty() && lines[0].size() >= 2 &&
      lines[0].compare(lines[0].size() - 2, 2, "\r\n") == 0) {
    eol = "\r\n";
  }
  std::sort(replacements.begin(), replacements.end(),
            [](const LineReplacement& a, const LineReplacement& b) {
              return a.firstLine < b.firstLine;
            });
  std::string out;
  out.reserve(content.size() + 256);
  std::size_t next = 0;  // index into replacements
  for (unsigned long n = 1; n <= lines.size(); ++n) {
    if (next < replacements.size() && replacements[next].firstLine == n) {
      const LineReplacement& r = replacements[next++];
      for (const std::string& line : r.lines) out += line + eol;
      n = std::max(n, r.lastLine);
      continue;
    }
    out += lines[n - 1];
  }
  if (!appended.empty()) {
    if (!out.empty() && out.back() != '\n') out += eol;
    for (const std::string& line : appended) out += line + eol;
  }
  return out;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& content,
                           std::string& error, const VerifyWritten& verify) {
  const std::size_t slash = path.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string base =
      slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  mode_t mode;
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) {
      error = "cannot write " + path + ": not a regular file";
      return false;
    }
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot create a temporary file in " + dir + ": " +
            std::strerror(errno);
    return false;
  }
  auto fail = [&](const char* what) {
    error = std::string(what) + " " + temp + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fchmod(fd, mode) != 0) return fail("cannot set the permissions of");
  if (::fsync(fd) != 0) return fail("cannot flush");
  if (::close(fd) != 0) {
    error = "cannot close " + temp + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (verify && !verify(temp, error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error =
        "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace ryxtool
