// SPDX-License-Identifier: Apache-2.0
#include "gate/reference_texts.h"

#include "view/lookup.h"

namespace ryxtool {

// Takes the file name from the diagnostic, since one reference may be read from several files. The
// key stays empty.
void DiagnosticFindings::Report(const ryx::Diagnostic& d) {
  Finding finding;
  finding.file = std::string(d.file);
  finding.line = d.line;
  finding.severity = Severity::kError;
  finding.code = std::string(ryx::DiagnosticCode(d.kind));
  finding.message = std::string(d.message);
  m_Findings.push_back(std::move(finding));
}

bool ReadReference(const std::string& resources, const std::string& application,
                   LocaleView& view, std::vector<Finding>& findings,
                   std::string& error) {
  // Tested first, so that a mistyped path gets its own message.
  if (!IsDirectory(resources)) {
    error = "no such directory: " + resources;
    return false;
  }
  std::string locale;
  LocaleKind kind = LocaleKind::kBundle;
  DiagnosticFindings sink(findings);
  // The order matters: DefaultReference fills the locale and kind that ViewLocale needs.
  // Diagnostics reported before a failure stay in `findings`.
  if (!DefaultReference(resources, application, locale, kind) ||
      !ViewLocale(resources, application, locale, kind, view, sink)) {
    error = resources + " has no reference texts for " + application;
    return false;
  }
  return true;
}

}  // namespace ryxtool
