// SPDX-License-Identifier: Apache-2.0
// The whole-tree check of the release gate: every translation file of a
// resource tree checked on its own (file_checks.h), then every locale of each
// application compared, as a host sees it (locale_view.h), with the
// application's reference locale:
//   missing-key / extra-key (warnings) for the keys (and dictionary buttons)
//   the locale lacks or has beyond the reference;
//   the template findings of template_checks.h for each translated text;
//   plural-missing (warning) for a plural form `key[category]` that the
//   locale's CLDR rules need and the locale lacks, when the reference writes
//   the key in plural forms (the key convention and the rules of
//   libRyXlatePlus, RyXlatePlus.h).
// A dictionary finding names the file and line of the entry that serves.
#ifndef RYXLATE_TOOLS_TREE_CHECK_H_
#define RYXLATE_TOOLS_TREE_CHECK_H_

#include <string>
#include <string_view>
#include <vector>

#include "gate/file_checks.h"
#include "gate/findings.h"
#include "gate/template_checks.h"
#include "view/locale_view.h"

namespace ryxtool {

// Reads the reference view of `application`: the locale `requested` when not
// null, else the default reference (DefaultReference). False with `error`
// set when there is none. Diagnostics of the read go to `sink`.
bool ReadReference(const std::string& resources, const std::string& application,
                   const std::string* requested, LocaleView& reference,
                   std::string& error, ryx::DiagnosticSink& sink);

// The plural messages of a reference: the bases of its keys written as
// `base[category]` (RyXlatePlus.h), and what each locale needs of them.
class PluralForms {
 public:
  explicit PluralForms(const LocaleView& reference);

  // A category form `base[category]` of one of the reference's plural bases.
  bool IsForm(std::string_view key) const;
  // A category form of the reference that `locale` does not need: its
  // language's CLDR rules do not use the category.
  bool NotNeeded(std::string_view key, const std::string& locale) const;

  struct Missing {
    std::string key;  // such as "files[few]"
    const ServedEntry*
        beside;  // the locale's form of the same base that serves
  };
  // The forms `view` lacks: for each plural base of which it has some form,
  // each category its CLDR rules use without its form.
  std::vector<Missing> MissingIn(const LocaleView& view) const;

 private:
  auto BaseAt() const {
    return [this](std::size_t i) -> const std::string& { return m_Bases[i]; };
  }

  std::vector<std::string> m_Bases;  // as first spelled
  KeyIndex m_BaseIndex;              // their positions
};

struct TreeCheckOptions {
  std::string resources;
  const std::string* reference = nullptr;  // the --reference locale, or null
  TypedForm form = TypedForm::kUnknown;    // the --typed-form, or unknown
  std::vector<std::string> applications;  // none: every application of the tree
  CodeChoice codes;                       // which findings are reported
  // With `before` (a directory holding the tree as it was at the revision
  // `since`), stale-translation (warning) for every translation whose
  // reference text changed since while it did not (stale_texts.h).
  std::string before;
  std::string since;
};

// Appends the findings of the tree to `findings`. False with `error` set
// when the options do not fit the tree (an application or a reference
// locale it does not have). Throws only std::bad_alloc.
bool CheckTree(const TreeCheckOptions& options, std::vector<Finding>& findings,
               std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_TREE_CHECK_H_
