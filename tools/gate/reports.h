// SPDX-License-Identifier: Apache-2.0
// Findings as the reports of CI services read them: a SARIF 2.1.0 log for
// code-scanning services, and workflow commands that annotate the changed
// lines of a pull request.
#ifndef RYXLATE_TOOLS_REPORTS_H_
#define RYXLATE_TOOLS_REPORTS_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "gate/findings.h"

namespace ryxtool {

// One code of the release gate and what it finds, as the documentation's
// table of codes says.
struct GateCode {
  const char* code;
  const char* description;
};

// Every code check can report, in the documentation's order.
const std::vector<GateCode>& GateCodes();

// Whether `code` is one of GateCodes() or "all", as --disable, --enable and
// the "ryxlate:" comments may name.
bool IsGateCode(std::string_view code);

// The forms check prints its findings in.
enum class ReportFormat { kText, kJson, kSarif, kGithub };

// "text", "json", "sarif" or "github" as a format; false for another name.
bool ParseReportFormat(std::string_view name, ReportFormat& format);

// Prints `findings` to `out` in `format`: kText and kJson as PrintFindings;
// kSarif and kGithub as below. Throws only what `out` throws and
// std::bad_alloc.
void PrintReport(std::ostream& out, const std::vector<Finding>& findings,
                 ReportFormat format);

// A SARIF 2.1.0 log of one run of the tool: a rule per code of GateCodes()
// (and one per other code a finding has) with its description and a help
// URI into the documentation, and a result per finding with its level
// ("error", "warning", "note"), message, key (as the property "key") and
// location: the file as a URI reference (relative paths stay relative, to
// the base "%SRCROOT%"; absolute ones become "file://" URIs; bytes outside
// the unreserved set are percent-encoded), and its line when it has one.
// Bytes of texts that are not UTF-8 become U+FFFD.
void PrintSarif(std::ostream& out, const std::vector<Finding>& findings);

// One workflow command a line: "::error file=F,line=L,title=CODE::MESSAGE"
// ("::warning", "::notice" for notes; no line when it is 0). "%", CR and LF
// are percent-encoded everywhere, ":" and "," in the properties too; other
// control characters are shown as escapes ("\t", "\x1b"), so that no text
// can start a command of its own.
void PrintGithubCommands(std::ostream& out,
                         const std::vector<Finding>& findings);

// The documentation's address, where the help URIs of the rules point.
std::string DocumentationUri();

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_REPORTS_H_
