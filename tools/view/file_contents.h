// SPDX-License-Identifier: Apache-2.0
// What a file defines, read with the library's own readers
// (rules/properties_reading.h, rules/lang_reading.h), for listing the keys of
// a file (dump) and telling which file defines a key (explain).
#ifndef RYXLATE_TOOLS_FILE_CONTENTS_H_
#define RYXLATE_TOOLS_FILE_CONTENTS_H_

#include <string>
#include <vector>

#include "rules/diagnostics.h"
#include "rules/properties_reading.h"
#include "view/key_index.h"

namespace ryxtool {

// One entry of a file: its key (as first spelled), its text (the last one
// given) and the number of the line that started it, with what the reader
// told of it.
struct FileEntry {
  std::string key;
  std::string value;
  long line = 0;
  // The lines of the later entries of the same key (ASCII case ignored),
  // each of which replaced the text; empty when the key is defined once.
  std::vector<long> replacedAt;
  // ".properties": how the value of the entry that gave the text ended.
  ryx::ValueEnd valueEnd = ryx::ValueEnd::kLine;
  // ".lang": a line of the entry that gave the text was cut to fit.
  bool lineCut = false;
};

// What a ".lang" dictionary file defines.
struct LangContents {
  std::vector<FileEntry> texts;    // "Key"/"Value" entries, later ones win
  std::vector<FileEntry> buttons;  // "Button"/"Label" entries
  std::string charset;  // what its last "Charset" directive set; "" when none
};

// A sink that drops every diagnostic.
class IgnoreDiagnostics final : public ryx::DiagnosticSink {
 public:
  void Report(const ryx::Diagnostic&) override {}
};

// Reads a ".lang" file, its diagnostics to `sink` (named `displayName`);
// false when it cannot be opened.
bool ReadLangFile(const std::string& path, LangContents& contents,
                  ryx::DiagnosticSink& sink, const std::string& displayName);
// The same, read as a translator reads it after files that left it the
// character set `charsetBefore` (so that a differing one is reported).
bool ReadLangFile(const std::string& path, LangContents& contents,
                  ryx::DiagnosticSink& sink, const std::string& displayName,
                  const std::string& charsetBefore);
bool ReadLangFile(const std::string& path, LangContents& contents);

// Reads the entries of a ".properties" file in file order, one per key
// (compared ignoring ASCII case; the first spelling and line stay, the last
// value wins), its diagnostics to `sink`; false when it cannot be opened.
bool ReadPropertiesFile(const std::string& path,
                        std::vector<FileEntry>& entries,
                        ryx::DiagnosticSink& sink);
bool ReadPropertiesFile(const std::string& path,
                        std::vector<FileEntry>& entries);
// The same, with the index of the keys of `entries` (ASCII case ignored) by
// their positions, for a caller that keeps the entries in that order.
bool ReadPropertiesFile(const std::string& path,
                        std::vector<FileEntry>& entries, KeyIndex& index,
                        ryx::DiagnosticSink& sink);

// Finds a key ignoring ASCII case; null when absent.
const FileEntry* FindEntry(const std::vector<FileEntry>& entries,
                           const std::string& key);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_FILE_CONTENTS_H_
