// SPDX-License-Identifier: Apache-2.0
// The diagnostics log "translate.log".
//
// One event is one line, written in parts with nothing between them, ended by
// a line feed and a flush:
//
//   WriteLogLine(g_root, path, " key not found: ", key);
//
// Parts are texts and integers. What a line shows does not depend on the
// host: numbers are plain decimal whatever the global C++ locale or the
// locale imbued in std::cout (no digit grouping), and control characters in a
// text (line feed, carriage return, tab, escape, ...) are written as "\n",
// "\r", "\t" and "\xHH", so that a key or a file line can never start a second
// line of its own. A text without control characters is written as it is;
// a backslash stays a single backslash.
#ifndef RYXLATE_COMMON_DIAGNOSTICS_LOG_H_
#define RYXLATE_COMMON_DIAGNOSTICS_LOG_H_

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/cpa_lock.h"
#include "common/export.h"

// Held while the log is opened and while one line is written.
extern RYXLATE_EXPORT CpaLock g_LogLock;
// The log; null until the first line is written, then never changed.
extern RYXLATE_EXPORT std::ostream* s_LogStream;

// The log stream, chosen at the first call: "translate.log" in the directory
// "log" below `dir` ("." when empty), the "log" directory made (mode 0755 less
// the umask) when missing, the file directly in `dir` when it cannot be made,
// and standard output when the file cannot be opened then. A new file gets
// mode 0644 less the umask. Later calls ignore `dir`. The caller holds
// g_LogLock. Throws std::bad_alloc only.
//
// The file's descriptor is opened close-on-exec and proven the log's own
// before each line: a number a host has closed and reused for a file of its
// own is left alone, and the log opened anew. A log file (and its "log"
// directory) removed or renamed away since the last line is made anew; a
// line that cannot be written is dropped.
std::ostream* getLogFile(const std::string& dir);

// Writes one log line made of `parts` (texts: const char*, std::string,
// std::string_view; and integers) to the log opened below `dir`, under
// g_LogLock. A null text part writes nothing. A failed write (a full disk, a
// closed standard output, also one whose exceptions the host turned on) is
// not reported: the caller never learns of it. Only a failure to allocate
// while the log is first opened leaves, as std::bad_alloc.
template <typename... Parts>
void WriteLogLine(const std::string& dir, const Parts&... parts);

// Ends logging for the rest of the process: later lines are dropped without
// taking g_LogLock. Run at exit, before the log's lock and the root the log
// is opened below are destroyed, so that a lookup from a host's later static
// destructor writes nothing instead of using destroyed objects.
void CloseLogForExit() noexcept;

// Closes the log when destroyed; defined once, after g_LogLock, in the
// load-order file.
struct LogClosedAtExit {
  ~LogClosedAtExit() { CloseLogForExit(); }
};

// ---------------------------------------------------------------------------
// Implementation details below.
namespace ryx::internal {

// One part of a log line: a text, or an integer written when the line is.
class LogPart {
 public:
  LogPart(const char* text) : m_Text(text != nullptr ? text : "") {}
  LogPart(const std::string& text) : m_Text(text) {}
  LogPart(std::string_view text) : m_Text(text) {}
  template <typename Integer,
            typename = std::enable_if_t<std::is_integral_v<Integer> &&
                                        !std::is_same_v<Integer, bool> &&
                                        !std::is_same_v<Integer, char>>>
  LogPart(Integer value)
      : m_IsNumber(true),
        m_IsNegative(value < 0),
        m_Magnitude(Magnitude(value)) {}

  // Appends the part to `out`: the text escaped, or the number in decimal.
  void WriteTo(std::ostream& out) const;

 private:
  template <typename Integer>
  static unsigned long long Magnitude(Integer value) {
    if constexpr (std::is_signed_v<Integer>) {
      // Negated in the unsigned type, so the lowest value is no overflow.
      if (value < 0) return 0ULL - static_cast<unsigned long long>(value);
    }
    return static_cast<unsigned long long>(value);
  }

  std::string_view m_Text;
  bool m_IsNumber = false;
  bool m_IsNegative = false;
  unsigned long long m_Magnitude = 0;
};

// Opens the log below `dir` when needed and writes one line of `parts`.
void WriteLogParts(const std::string& dir,
                   std::initializer_list<LogPart> parts);

}  // namespace ryx::internal

template <typename... Parts>
void WriteLogLine(const std::string& dir, const Parts&... parts) {
  ryx::internal::WriteLogParts(dir, {ryx::internal::LogPart(parts)...});
}

#endif  // RYXLATE_COMMON_DIAGNOSTICS_LOG_H_
