// SPDX-License-Identifier: Apache-2.0
// The file an import writes, and the edit it makes there: the entries whose
// text changes are rewritten in place, new ones are added at the end, and
// every other line stays byte for byte.
#ifndef RYXLATE_TOOLS_IMPORT_TARGET_H_
#define RYXLATE_TOOLS_IMPORT_TARGET_H_

#include <string>
#include <vector>

#include "exchange/line_rewrite.h"
#include "view/file_contents.h"
#include "view/locale_view.h"

namespace ryxtool {

// The locale's own file and what it holds now.
struct ImportTarget {
  std::string path;  // below the resource directory
  bool exists = false;
  bool dictionary = false;        // a ".lang" file, else a ".properties" one
  std::string charset = "UTF-8";  // of the texts written
  std::string content;            // the file's bytes ("" for a new file)
  FileContents contents;          // its entries, as the readers see them
  LocaleView served;              // what a host gets now, texts in UTF-8
};

// Chooses the file of `locale`, one its request reads: for a bundle locale
// the file the catalogue serves it from without fallback, or a new one it
// would register under the locale (BundleFileFor); for a dictionary locale
// the most specific file of its request's directory (LANG or LANG-CC:
// APP.lang, else (Common).lang), else a new APP.lang there, in the character
// set of the files below it (UTF-8 when there are none). False with `error`
// when the locale or the application makes no file name, or a text of the tree
// is not valid in its character set.
bool ChooseImportTarget(const std::string& resources,
                        const std::string& application,
                        const std::string& locale, ImportTarget& target,
                        std::string& error);

// The edit of one target, built change by change.
class ImportEdit {
 public:
  explicit ImportEdit(const ImportTarget& target)
      : m_Target(target), m_Lines(PhysicalLines(target.content)) {}

  // Sets the text of a key (or, in a dictionary, of a button) to `text`
  // (UTF-8). False with `error` when the file cannot hold the key or the
  // text: a character its character set lacks, or what the dialect cannot
  // write (entry_writing.h). A key changed twice keeps the later text.
  bool Set(const std::string& key, bool button, const std::string& text,
           std::string& error);

  bool Empty() const { return m_Changes.empty(); }
  std::size_t Rewritten() const { return m_Replacements.size(); }
  std::size_t Added() const { return m_Changes.size() - m_Replacements.size(); }

  // The file's new bytes.
  std::string Content() const;

  // Reads the file written at `path` with the library's reader: every key
  // set gives its new text, every other entry what it gave before. False
  // with `error` naming the first that does not.
  bool ProvesOut(const std::string& path, std::string& error) const;

 private:
  struct Change {
    std::string key;  // in the file's character set
    bool button = false;
    std::string text;
  };

  const ImportTarget& m_Target;
  std::vector<std::string> m_Lines;  // of the file as it is
  std::vector<Change> m_Changes;
  std::vector<LineReplacement> m_Replacements;
  std::vector<std::string> m_Appended;
};

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_IMPORT_TARGET_H_
