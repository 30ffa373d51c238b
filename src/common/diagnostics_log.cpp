// SPDX-License-Identifier: Apache-2.0
#include "common/diagnostics_log.h"

#include <cxxabi.h>

#include <atomic>
#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>

#include "common/resource_root.h"
#include "rules/log_text.h"
#include "ryi18n.h"

namespace {

// Permission bits of what the log makes, before the umask: writable by the
// owner only, so nobody else can plant a link that the product appends to.
constexpr int kLogDirectoryMode = 0755;
constexpr int kLogFileMode = 0644;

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

void WriteLogParts(const std::string& dir,
                   std::initializer_list<LogPart> parts) {
  if (s_LogClosed.load(std::memory_order_acquire)) return;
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
