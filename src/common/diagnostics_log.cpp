#include "common/diagnostics_log.h"

#include <cxxabi.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>

#include "common/resource_root.h"
#include "ryi18n.h"

namespace {

// Permission bits of what the log makes, before the umask: writable by the
// owner only, so nobody else can plant a link that the product appends to.
constexpr int kLogDirectoryMode = 0755;
constexpr int kLogFileMode = 0644;

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void WriteEscaped(std::ostream& out, std::string_view text) {
  std::size_t plain = 0;  // start of the run not written yet
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!IsControl(c)) continue;
    out.write(text.data() + plain, static_cast<std::streamsize>(i - plain));
    plain = i + 1;
    switch (c) {
      case '\n':
        out.write("\\n", 2);
        break;
      case '\r':
        out.write("\\r", 2);
        break;
      case '\t':
        out.write("\\t", 2);
        break;
      default: {
        constexpr char kHex[] = "0123456789abcdef";
        const char escaped[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
        out.write(escaped, sizeof escaped);
      }
    }
  }
  out.write(text.data() + plain, static_cast<std::streamsize>(text.size() - plain));
}

}  // namespace

std::ostream* getLogFile(const std::string& dir) {
  if (s_LogStream != nullptr) return s_LogStream;
  const std::string d = dir.empty() ? std::string(".") : dir;
  std::string path;
  if (!checkdir(d.c_str(), "log", path) &&
      RyMakeDir(path.c_str(), kLogDirectoryMode) != 0) {
    path = d;
  }
  path += "/translate.log";
  auto stream = std::make_unique<std::ofstream>();
  RyOfstreamOpen(*stream, path.c_str(), std::ios_base::app, kLogFileMode);
  if (stream->is_open()) {
    s_LogStream = stream.release();  // lives for the rest of the process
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

void WriteLogParts(const std::string& dir, std::initializer_list<LogPart> parts) {
  CpaLockGuard guard(g_LogLock);
  std::ostream& out = *getLogFile(dir);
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
