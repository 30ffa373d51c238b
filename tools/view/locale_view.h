// SPDX-License-Identifier: Apache-2.0
// What a resource tree holds for one application, read with the library's
// readers and rules (rules/*, file_contents.h, lookup.h), as a host sees it:
// a bundle locale through the one ".properties" file that serves it, a
// dictionary locale through its layered ".lang" files.
//
// Locale strings: "" for a default bundle (APP.properties); a bundle file's
// own locale with "_" written "-" ("APP_fr_CA.properties" is "fr-CA"); a
// dictionary directory's name with the language lower-cased ("DE-AT" is
// "de-AT"). A locale the tree has as a bundle and as a dictionary is listed
// once; ViewLocale then shows the bundle, and the overload with a kind shows
// either.
#ifndef RYXLATE_TOOLS_LOCALE_VIEW_H_
#define RYXLATE_TOOLS_LOCALE_VIEW_H_

#include <string>
#include <string_view>
#include <vector>

#include "rules/diagnostics.h"
#include "view/key_index.h"

namespace ryxtool {

// One entry that serves a key: the text a host gets and where it is written.
struct ServedEntry {
  std::string key;    // as first spelled
  std::string value;  // the text that wins
  std::string
      file;  // path of the file holding the winning entry (as below the tree)
  unsigned long line = 0;  // the line that started the winning entry
};

enum class LocaleKind { kBundle, kDictionary };

// A locale as a host sees it: for a bundle locale the one file that serves
// it; for a dictionary locale the (up to four) layered files, later layers
// winning key by key.
struct LocaleView {
  std::string application;
  std::string locale;  // such as "fr-CA", "" for a default bundle
  LocaleKind kind = LocaleKind::kBundle;
  std::vector<std::string> files;  // the files that serve it, in reading order
  std::vector<ServedEntry> entries;  // texts (dictionary: "Key"/"Value" texts;
                                     // buttons separately below), file order
  std::vector<ServedEntry>
      buttons;  // dictionary "Button"/"Label" entries; empty for bundles
  // The entry or button of `key` (ASCII case ignored); null when absent.
  // Found by hash: the index is made on first use and again when the list
  // has changed its length, so a view is not for several threads at once.
  // `hint` is a position to look at first, such as that of the key in a
  // list of the same order (a translation kept in the reference's order);
  // the answer is the same for any hint.
  static constexpr std::size_t kNoHint = static_cast<std::size_t>(-1);
  const ServedEntry* Find(std::string_view key,
                          std::size_t hint = kNoHint) const;
  const ServedEntry* FindButton(std::string_view key,
                                std::size_t hint = kNoHint) const;

  mutable KeyIndex entryIndex;
  mutable KeyIndex buttonIndex;
};

// A translation file of a tree: a bundle file of the resource directory, or
// a ".lang" file of a dictionary directory the library reads.
struct TreeFile {
  std::string path;         // `resources` + "/" + the name below it
  std::string application;  // bundle name or dictionary application; "" for
                            // "(Common).lang"
  LocaleKind kind = LocaleKind::kBundle;
};

// The translation files of `resources`: the bundle files in the order the
// catalogue scans them, then each dictionary directory's ".lang" files, in
// byte order of the names.
std::vector<TreeFile> TreeFiles(const std::string& resources);

// The tool lists a tree once per command: the first question about a
// resource directory lists it and later ones use that listing (the files'
// contents are read anew for each view). A command that must see the tree
// as it is now (after a change it did not make itself) forgets what was
// listed first. Not for several threads.
void ForgetTreeScans();

// Whether two locale strings name the same locale: ASCII case ignored, "_"
// and "-" alike ("fr_CA", "FR-ca").
bool SameLocale(std::string_view a, std::string_view b);

// The applications that have files below `resources` (bundle names and
// dictionary application names), sorted.
std::vector<std::string> ApplicationsIn(const std::string& resources);

// The locales the tree has for `application`, sorted; bundle locales and
// dictionary locales ("en", "fr", "fr-CA"). A dictionary locale is one whose
// directory holds APP.lang, or "(Common).lang" when some directory holds
// APP.lang.
std::vector<std::string> LocalesOf(const std::string& resources,
                                   const std::string& application);

// Whether the tree has files of `kind` for `application` (told by the
// listing; no file is read).
bool HasFilesOfKind(const std::string& resources,
                    const std::string& application, LocaleKind kind);

// The default reference: the default bundle (APP.properties, else
// APP_en.properties), else the English dictionary. Returns the locale string
// of the reference ("" for APP.properties) and its kind; false when there is
// none.
bool DefaultReference(const std::string& resources,
                      const std::string& application, std::string& locale,
                      LocaleKind& kind);

// Reads the view of one locale (`locale` compared as SameLocale does); the
// diagnostics of the readers go to `sink`, each file named by its path.
// False when the tree has no file for it. The bundle is shown when the tree
// has both kinds. May throw std::bad_alloc and what `sink` throws.
bool ViewLocale(const std::string& resources, const std::string& application,
                const std::string& locale, LocaleView& view,
                ryx::DiagnosticSink& sink);
// The same for the kind `kind` only; false when the tree has no file of that
// kind for the locale.
bool ViewLocale(const std::string& resources, const std::string& application,
                const std::string& locale, LocaleKind kind, LocaleView& view,
                ryx::DiagnosticSink& sink);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_LOCALE_VIEW_H_
