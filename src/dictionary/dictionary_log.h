// SPDX-License-Identifier: Apache-2.0
// The dictionary side's log lines.
#ifndef RYXLATE_DICTIONARY_DICTIONARY_LOG_H_
#define RYXLATE_DICTIONARY_DICTIONARY_LOG_H_

#include "RyXlate.h"
#include "common/diagnostics_log.h"
#include "dictionary/real_xlate.h"

// Writes one line made of `parts` to the log below c_root, only while the
// host leaves g_LogFile true.
template <typename... Parts>
void WriteDictionaryLog(const Parts&... parts) {
  if (g_LogFile) WriteLogLine(c_root, parts...);
}

#endif  // RYXLATE_DICTIONARY_DICTIONARY_LOG_H_
