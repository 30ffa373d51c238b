// SPDX-License-Identifier: Apache-2.0
// The reference texts of an application, read for the commands that work
// from them (pseudo, extract): its default bundle, else the English
// dictionary (locale_view.h DefaultReference), with the readers' diagnostics
// as findings.
#ifndef RYXLATE_TOOLS_REFERENCE_TEXTS_H_
#define RYXLATE_TOOLS_REFERENCE_TEXTS_H_

#include <string>
#include <vector>

#include "gate/findings.h"
#include "rules/diagnostics.h"
#include "view/locale_view.h"

namespace ryxtool {

// Turns each diagnostic of a reader into an error finding with the
// library's message and the kind's stable code.
class DiagnosticFindings final : public ryx::DiagnosticSink {
 public:
  explicit DiagnosticFindings(std::vector<Finding>& findings)
      : m_Findings(findings) {}
  void Report(const ryx::Diagnostic& d) override;

 private:
  std::vector<Finding>& m_Findings;
};

// Reads the reference of `application` below `resources` into `view`, the
// readers' diagnostics appended to `findings`. False with `error` set when
// `resources` is no directory or holds no reference for the application.
// May throw std::bad_alloc.
bool ReadReference(const std::string& resources, const std::string& application,
                   LocaleView& view, std::vector<Finding>& findings,
                   std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_REFERENCE_TEXTS_H_
