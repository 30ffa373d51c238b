// SPDX-License-Identifier: Apache-2.0
// What export and import see of a resource tree: the reference, the view of
// a locale the way a host is served, and the texts of a view in UTF-8.
#ifndef RYXLATE_TOOLS_EXCHANGE_TREE_H_
#define RYXLATE_TOOLS_EXCHANGE_TREE_H_

#include <string>

#include "view/locale_view.h"

namespace ryxtool {

// The entry (`button` false) or button of `key` in `view` (ASCII case
// ignored); null when absent.
const ServedEntry* FindServed(const LocaleView& view, bool button,
                              std::string_view key);

// The view of the reference: `locale` when not null (as the tree has it),
// else the default reference. False with `error` when there is none.
bool ReferenceView(const std::string& resources, const std::string& application,
                   const std::string* locale, LocaleView& view,
                   std::string& error);

// The view of `locale` as a host is served, as the library chooses: the
// bundle file of the locale or of a parent locale ("fr" for "fr-BE"); else,
// when a default bundle serves it, an empty bundle view (the default's texts
// are the reference's, not a translation); else its layered dictionary
// files (for a country the language has no directory of yet, the
// language's). False, with an empty view, when no file of the locale's own
// serves it; `view.kind` is then the kind of file an import creates: a bundle
// for an application that has bundles and no dictionary files, else a
// dictionary.
bool ServingView(const std::string& resources, const std::string& application,
                 const std::string& locale, LocaleView& view);

// The character set of a dictionary view as a host gets it: the last one a
// file names, else ISO-8859-1; "UTF-8" for a bundle view. `files` empty:
// `fallback`.
std::string ViewCharset(const LocaleView& view,
                        const std::string& fallback = "ISO-8859-1");

// `path` relative to `resources` when it lies below it.
std::string BelowTree(const std::string& resources, const std::string& path);

// Converts the texts of `view` (values only) to UTF-8 from `charset`. False
// with `error` naming the key whose text is not valid there.
bool ViewToUtf8(LocaleView& view, const std::string& charset,
                std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_EXCHANGE_TREE_H_
