// SPDX-License-Identifier: Apache-2.0
#include "gate/findings.h"

#include <nlohmann/json.hpp>

#include "rules/log_text.h"
#include "system/exit_codes.h"

namespace ryxtool {

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  return "error";
}

void PrintFindings(std::ostream& out, const std::vector<Finding>& findings,
                   bool json) {
  if (json) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const Finding& f : findings) {
      nlohmann::ordered_json one = {{"file", f.file},
                                    {"line", f.line},
                                    {"severity", SeverityName(f.severity)},
                                    {"code", f.code},
                                    {"message", f.message}};
      if (!f.key.empty()) one["key"] = f.key;
      all.push_back(std::move(one));
    }
    out << all.dump(2, ' ', false,
                    nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
    return;
  }
  for (const Finding& f : findings) {
    out << f.file << ':';
    if (f.line != 0) out << f.line << ':';
    out << ' ' << SeverityName(f.severity) << ": " << ryx::LogText(f.message);
    if (f.severity == Severity::kWarning) out << " [" << f.code << ']';
    out << '\n';
  }
}

int FindingsExitStatus(const std::vector<Finding>& findings, bool strict) {
  for (const Finding& f : findings) {
    if (f.severity == Severity::kError ||
        (strict && f.severity == Severity::kWarning)) {
      return kExitProblems;
    }
  }
  return kExitFine;
}

}  // namespace ryxtool
