// SPDX-License-Identifier: Apache-2.0
// Findings of the release gate: what check, stats, import and extract report
// about translation files, in one form, printed as compilers print their
// messages or as JSON for scripts.
#ifndef RYXLATE_TOOLS_FINDINGS_H_
#define RYXLATE_TOOLS_FINDINGS_H_

#include <ostream>
#include <string>
#include <vector>

namespace ryxtool {

enum class Severity { kError, kWarning, kNote };

// One finding of the release gate (check, stats, import, extract all report
// in this form).
struct Finding {
  std::string file;  // the file as given on the command line, or as found below
                     // --resources
  unsigned long line = 0;  // 0 when the finding concerns no single line
  Severity severity = Severity::kWarning;
  std::string code;  // stable code, such as "duplicate-key" or
                     // "typed-mismatch"; errors have codes too
  std::string message;
  std::string key;  // empty when the finding concerns no key
};

// "error", "warning" or "note".
const char* SeverityName(Severity severity);

// Prints `findings` in their order to `out`.
// Text: "FILE:LINE: error: MESSAGE" for errors (the library's exact text for
// its own diagnostics), "FILE:LINE: warning: MESSAGE [CODE]" for warnings,
// "FILE:LINE: note: MESSAGE" for notes; a line of 0 is left out ("FILE:
// warning: ..."); a finding about a key whose message does not quote it
// ('KEY') says "key 'KEY': " first. Control characters of a message are shown
// as escapes, so that one finding stays on one line. JSON (`json` true): one
// array of {"file","line","severity","code","message"} plus "key" when not
// empty; bytes that are not UTF-8 become U+FFFD. Throws only what `out` throws
// and std::bad_alloc.
void PrintFindings(std::ostream& out, const std::vector<Finding>& findings,
                   bool json);

// The counts of `findings`: per code (with its severity), then per locale
// of the file they are in (a bundle file's locale, "(default)" for the
// default bundle, a dictionary file's directory; the file itself for other
// files). JSON (`json` true): {"total": N, "codes": {CODE: N, ...},
// "locales": {LOCALE: N, ...}}. Throws only what `out` throws and
// std::bad_alloc.
void PrintSummary(std::ostream& out, const std::vector<Finding>& findings,
                  bool json);

// 1 when any finding is an error, or, with `strict`, any warning; otherwise 0.
int FindingsExitStatus(const std::vector<Finding>& findings, bool strict);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_FINDINGS_H_
