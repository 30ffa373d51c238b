// SPDX-License-Identifier: Apache-2.0
// Where each entry of a ".properties" or ".lang" file is written: its lines,
// as the library's own readers count them, for rewriting an entry in place.
#ifndef RYXLATE_TOOLS_ENTRY_SPANS_H_
#define RYXLATE_TOOLS_ENTRY_SPANS_H_

#include <string>
#include <string_view>
#include <vector>

#include "view/key_index.h"

namespace ryxtool {

// One definition of a key (or, in a ".lang" file, of a button).
struct EntrySpan {
  std::string key;
  std::string value;            // as the reader gives it (the file's bytes)
  unsigned long firstLine = 0;  // the line of the key
  unsigned long lastLine = 0;   // the last line the reader took for it
  bool endedByEmptyLine =
      false;  // ".properties": a continuation ended by an empty line
  bool continuedToEnd =
      false;  // ".properties": a continuation ended by the end of the file
  bool button = false;  // ".lang": a "Button"/"Label" entry
};

struct FileSpans {
  std::vector<EntrySpan> entries;  // every definition, in file order
  std::string charset;  // ".lang": the "Charset" the file names, else ""

  // Adds a definition; the last one of a key wins.
  void Add(EntrySpan span);
  // The positions of the winning texts and buttons in `entries`.
  KeyIndex winningTexts;
  KeyIndex winningButtons;
};

// The definition that wins for `key` (the last one, ASCII case ignored) among
// the texts (buttons false) or buttons; null when there is none.
const EntrySpan* WinningSpan(const FileSpans& spans, std::string_view key,
                             bool button);

// Read the file at `path` with the library's readers; false when it cannot
// be opened. Diagnostics of the readers are dropped (check reports them).
bool ReadPropertiesSpans(const std::string& path, FileSpans& spans);
bool ReadLangSpans(const std::string& path, FileSpans& spans);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_ENTRY_SPANS_H_
