// SPDX-License-Identifier: Apache-2.0
// What a resource tree holds for one application, read with the library's
// readers and rules (rules/*, file_contents.h, lookup.h), as a host sees it:
// a bundle locale through the one ".properties" file that serves it, a
// dictionary locale through its layered ".lang" files.
//
// A locale string is a request, read as the library reads it: a bundle
// locale names the catalogue's entry for it (ASCII case ignored), a
// dictionary locale the files of its request (ryx::DictionaryRequestOf).
// Rows (LocalesOf) are named with spellings that reach them: "" for a default
// bundle (APP.properties); a bundle file's alias when the catalogue registers
// it for the file ("APP_fr_CA.properties" is "fr-CA"), else its own locale
// ("APP_fil_PH.properties" is "fil_PH": "fil-PH" does not reach it); a
// dictionary directory's locale (ryx::DictionaryDirectoryLocale: "DE-AT" is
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
  // has changed its length (not at each call when keys repeat, as in a view
  // made by hand), so a view is not for several threads at once.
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
  // The length of the list when Find (FindButton) last made its index; an
  // index of as many keys as the list needs no such note.
  mutable std::size_t entriesIndexed = 0;
  mutable std::size_t buttonsIndexed = 0;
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

// The files DefaultReference looks for, in words: "App.properties,
// App_en.properties or EN/App.lang" (a name no file can have left out).
std::string DefaultReferenceFiles(const std::string& application);

// Reads the view of one locale: the bundle file the catalogue registers for
// it, else the dictionary files its request reads (a country the language
// has no directory of is served by the language's files); the diagnostics
// of the readers go to `sink`, each file named by its path. False when the
// tree has no file for it (a host gets a parent's bundle, the default bundle
// or the English fall-back). `view.locale` is the spelling of the row that
// serves it. May throw std::bad_alloc and what `sink` throws.
bool ViewLocale(const std::string& resources, const std::string& application,
                const std::string& locale, LocaleView& view,
                ryx::DiagnosticSink& sink);
// The same for the kind `kind` only; false when the tree has no file of that
// kind for the locale.
bool ViewLocale(const std::string& resources, const std::string& application,
                const std::string& locale, LocaleKind kind, LocaleView& view,
                ryx::DiagnosticSink& sink);

// The view of the row `locale` of LocalesOf in `kind` alone: false also when
// the view of that kind is another row's (the dictionary view of the bundle
// row "fil_PH" is the row "fil-PH"; a host asking "fil_PH" gets the bundle).
bool ViewLocaleRow(const std::string& resources, const std::string& application,
                   const std::string& locale, LocaleKind kind, LocaleView& view,
                   ryx::DiagnosticSink& sink);

// The bundle file (relative to `resources`) a request of `locale` reads
// without fallback: the file of the catalogue's entry for it, `exists` true;
// else the name of a new file that the catalogue would register under it
// (ryx::BundleFileLocaleFor), `exists` false; "" when no file name can.
std::string BundleFileFor(const std::string& resources,
                          const std::string& application,
                          const std::string& locale, bool& exists);

// A bundle file whose hyphen spelling ("fil-PH" for App_fil_PH) the
// catalogue does not register: a host asking that spelling is not served by
// the file.
struct UnreachableSpelling {
  std::string file;        // path of the bundle file, as TreeFiles names it
  std::string locale;      // the file's own locale: "fil_PH"
  std::string spelling;    // its locale with every "_" written "-": "fil-PH"
  std::string servedBy;    // the file a host asking `spelling` gets
                           // (ResolveBundle), relative to `resources`; "" for
                           // none (the host gets a dictionary translator)
  std::string wouldServe;  // a new file name that would serve `spelling`,
                           // "" when none can (BundleFileFor)
};

// The registered bundle files of `application` whose hyphen spelling the
// catalogue does not register, in the catalogue's order.
std::vector<UnreachableSpelling> UnreachableSpellings(
    const std::string& resources, const std::string& application);

// A dictionary directory holding APP.lang that no locale string reads
// ("FR-CAN": the split of a locale string drops a country of three letters),
// so that only a host passing the language and the country apart to
// GetLanguage reads it, and the tool's rows leave it out.
struct UnreachableDirectory {
  std::string file;       // path of its APP.lang
  std::string directory;  // "FR-CAN"
  std::string spelling;   // the locale string that names it: "fr-CAN"
  std::string servedBy;   // the directory a host asking `spelling` reads
};

// Those directories of `application`, in listing order.
std::vector<UnreachableDirectory> UnreachableDirectories(
    const std::string& resources, const std::string& application);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_LOCALE_VIEW_H_
