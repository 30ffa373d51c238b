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
// no form.
//
// Everything comes from the readers (rules/properties_reading.h,
// rules/lang_reading.h) and their visitor hooks; no file is read twice.
#ifndef RYXLATE_TOOLS_FILE_CHECKS_H_
#define RYXLATE_TOOLS_FILE_CHECKS_H_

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

// What checking one file found besides its findings.
struct FileCheck {
  bool read = false;                      // false: the file could not be opened
  std::vector<TypedFormMark> typedForms;  // in file order
  FileContents contents;                  // what the file defines
};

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
