// SPDX-License-Identifier: Apache-2.0
// The checks of one translation file: the diagnostics of the library's
// reader, as errors with their exact texts, and the warnings of the release
// gate about what the reader takes silently, each with a stable code.
//
// ".properties": unicode-escape, duplicate-key, bang-comment,
// separator-in-key, empty-value, continuation-ended, comment-in-value.
// ".lang": unknown-direction, line-cut, invalid-utf8, duplicate-key, and a
// note after a reader message that names the wrong clauses.
// Both: typed-form-unknown for a "# ryxlate: typed-form=" comment that names
// no form; "# ryxlate: disable=CODE" and "enable=CODE" comments are
// gathered for CodeChoice. A value ended by a backslash and an empty line
// after white space is no continuation-ended: it is how the dialect keeps
// white space at the end of a value.
//
// Everything comes from the readers (rules/properties_reading.h,
// rules/lang_reading.h) and their visitor hooks; no file is read twice.
#ifndef RYXLATE_TOOLS_FILE_CHECKS_H_
#define RYXLATE_TOOLS_FILE_CHECKS_H_

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "gate/findings.h"
#include "gate/template_checks.h"
#include "view/file_contents.h"

namespace ryxtool {

// A "# ryxlate: typed-form=FORM" comment: the typed templates of the entries
// after `line` are meant for `form`, up to the next such comment.
struct TypedFormMark {
  unsigned long line = 0;
  TypedForm form = TypedForm::kUnknown;
};

// A "# ryxlate: disable=CODE[,CODE]" or "# ryxlate: enable=CODE[,CODE]"
// comment: the warnings and notes of `code` ("all": of every code) after
// `line` are dropped, or kept again, up to the next comment that names it.
struct CodeSwitch {
  unsigned long line = 0;
  std::string code;
  bool enabled = false;
};

// What checking one file found besides its findings.
struct FileCheck {
  bool read = false;                      // false: the file could not be opened
  std::vector<TypedFormMark> typedForms;  // in file order
  std::vector<CodeSwitch> codeSwitches;   // in file order
  FileContents contents;                  // what the file defines
};

// Which findings a check reports: the command line's --disable and
// --enable lists over the files' own comments. Errors are always reported.
struct CodeChoice {
  std::set<std::string> disabled;  // "all" disables every code
  std::set<std::string> enabled;   // wins over every disable; "all" too

  // Whether `finding` is reported: its code enabled, else not disabled on
  // the command line nor by a comment of its file (`files`, by the name the
  // finding gives) before its line (a finding of no line: before the end of
  // the file).
  bool Reported(const Finding& finding,
                const std::map<std::string, FileCheck>& files) const;
  // Drops what is not reported, keeping the order of the rest.
  void Apply(std::vector<Finding>& findings,
             const std::map<std::string, FileCheck>& files) const;
};

// "a, b,c" -> {"a", "b", "c"}; empty items are left out.
std::vector<std::string> SplitCodes(std::string_view list);

inline constexpr char kBangComment[] = "bang-comment";
inline constexpr char kSeparatorInKey[] = "separator-in-key";

// The codes a ".properties" entry gets for its key alone (bang-comment,
// separator-in-key): a writer that must write such a key as it is (it came
// from a file where it was meant) switches them off around the entry.
std::vector<const char*> KeyOnlyCodes(std::string_view key);

// Reads the ".properties" file at `path` and appends its findings, named
// `path`. Throws only std::bad_alloc.
FileCheck CheckPropertiesFile(const std::string& path,
                              std::vector<Finding>& findings);

// Reads the ".lang" file at `path` on its own (with no character set from
// earlier files) and appends its findings, named `path`. Throws only
// std::bad_alloc.
FileCheck CheckLangFile(const std::string& path,
                        std::vector<Finding>& findings);

// The form in force at `line` of a file with `marks`; kUnknown when none.
TypedForm TypedFormAt(const std::vector<TypedFormMark>& marks,
                      unsigned long line);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_FILE_CHECKS_H_
