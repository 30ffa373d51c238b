// The diagnostics log "translate.log".
//
// One event is one line, written in parts with nothing between them, ended by
// a line feed and a flush:
//
//   WriteLogLine(g_root, path, " key not found: ", key);
#ifndef RYXLATE_COMMON_DIAGNOSTICS_LOG_H_
#define RYXLATE_COMMON_DIAGNOSTICS_LOG_H_

#include <ostream>
#include <string>

#include "common/export.h"
#include "common/cpa_lock.h"

// Held while the log is opened and while one line is written.
extern RYXLATE_EXPORT CpaLock g_LogLock;
// The open log; null until the first line is written, then never changed.
extern RYXLATE_EXPORT std::ostream* s_LogStream;

// The log stream, opened at the first call: "translate.log" in the directory
// "log" below `dir` ("." when empty), the "log" directory made when missing,
// the file directly in `dir` when it cannot be made, and standard output when
// the file cannot be opened. Later calls ignore `dir`. The caller holds
// g_LogLock.
std::ostream* getLogFile(const std::string& dir);

// Writes one log line made of `parts` (texts and numbers) to the log opened
// below `dir`, under g_LogLock. A null text part writes nothing.
template <typename... Parts>
void WriteLogLine(const std::string& dir, const Parts&... parts);

// ---------------------------------------------------------------------------
// Implementation details below.
namespace ryx::internal {
inline void WriteLogPart(std::ostream& out, const char* text) {
  if (text != nullptr) out << text;
}
template <typename Part>
void WriteLogPart(std::ostream& out, const Part& part) {
  out << part;
}
}  // namespace ryx::internal

template <typename... Parts>
void WriteLogLine(const std::string& dir, const Parts&... parts) {
  CpaLockGuard guard(g_LogLock);
  std::ostream& out = *getLogFile(dir);
  (ryx::internal::WriteLogPart(out, parts), ...);
  out << '\n';
  out.flush();
}

#endif  // RYXLATE_COMMON_DIAGNOSTICS_LOG_H_
