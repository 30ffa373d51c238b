// The whole-tree check of the release gate: every translation file of a
// resource tree checked on its own (file_checks.h), then every locale of each
// application compared, as a host sees it (locale_view.h), with the
// application's reference locale:
//   missing-key / extra-key (warnings) for the keys (and dictionary buttons)
//   the locale lacks or has beyond the reference;
//   the template findings of template_checks.h for each translated text.
// A dictionary finding names the file and line of the entry that serves.
#ifndef RYXLATE_TOOLS_TREE_CHECK_H_
#define RYXLATE_TOOLS_TREE_CHECK_H_

#include <string>
#include <vector>

#include "findings.h"
#include "locale_view.h"
#include "template_checks.h"

namespace ryxtool {

// Reads the reference view of `application`: the locale `requested` when not
// null, else the default reference (DefaultReference). False with `error`
// set when there is none. Diagnostics of the read go to `sink`.
bool ReadReference(const std::string& resources, const std::string& application,
                   const std::string* requested, LocaleView& reference, std::string& error,
                   ryx::DiagnosticSink& sink);

struct TreeCheckOptions {
  std::string resources;
  const std::string* reference = nullptr;  // the --reference locale, or null
  TypedForm form = TypedForm::kUnknown;    // the --typed-form, or unknown
  std::vector<std::string> applications;   // none: every application of the tree
};

// Appends the findings of the tree to `findings`. False with `error` set
// when the options do not fit the tree (an application or a reference
// locale it does not have). Throws only std::bad_alloc.
bool CheckTree(const TreeCheckOptions& options, std::vector<Finding>& findings, std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_TREE_CHECK_H_
