// SPDX-License-Identifier: Apache-2.0
// Stale translations: those whose reference text changed since a revision
// of the git repository that holds the tree, while the translation stayed
// as it was. check --since reports them, export --since marks them fuzzy
// with the reference text they were made for.
#ifndef RYXLATE_TOOLS_GATE_STALE_TEXTS_H_
#define RYXLATE_TOOLS_GATE_STALE_TEXTS_H_

#include <string>
#include <vector>

#include "view/locale_view.h"

namespace ryxtool {

// Writes the translation files (".properties" and ".lang") of the tree
// `resources` as they were at `revision` of the git repository that holds
// it below the directory `into`, with the same names below it. git runs as
// a child, found on PATH, with its arguments as they are (no shell), after
// `--end-of-options` where it takes one. False with `error` (git's own
// message where it gives one) when git is not found, the tree is in no
// repository, or the revision is unknown or starts with "-". Not
// thread-safe (children share the tool's standard output buffers); throws
// std::bad_alloc.
bool TreeAtRevision(const std::string& resources, const std::string& revision,
                    const std::string& into, std::string& error);

// A translation whose reference text changed while it did not.
struct StaleText {
  const ServedEntry* entry;  // in the view of now
  std::string before;        // the reference text it was made for
};

// The entries of `now` (a locale of the tree) whose reference text differs
// between `referenceBefore` (the tree at the revision) and `referenceNow`
// while the entry's text is the one `before` (the same locale at the
// revision) has. A key the reference or the locale lacked then is no stale
// one. Keys are compared ignoring ASCII case, texts as bytes. Keeps no
// state.
std::vector<StaleText> StaleTexts(const LocaleView& referenceBefore,
                                  const LocaleView& referenceNow,
                                  const LocaleView& before,
                                  const LocaleView& now);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_GATE_STALE_TEXTS_H_
