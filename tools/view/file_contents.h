// SPDX-License-Identifier: Apache-2.0
// What one ".properties" or ".lang" file defines, read once with the
// library's own readers (rules/properties_reading.h, rules/lang_reading.h):
// the model that the commands list (dump), trace (explain), lay over each
// other (locale_view.h), rewrite (import) and check (file_checks.h).
#ifndef RYXLATE_TOOLS_FILE_CONTENTS_H_
#define RYXLATE_TOOLS_FILE_CONTENTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "rules/diagnostics.h"
#include "rules/lang_reading.h"
#include "rules/properties_reading.h"
#include "view/key_index.h"

namespace ryxtool {

// What an entry defines: a text ("Key"/"Value" in a ".lang" file, every
// entry of a ".properties" file) or a ".lang" button ("Button"/"Label").
enum class EntryKind { kKey, kButton };

// `key` with its ASCII letters in lower case: keys that are equal so are one
// key to the library.
std::string FoldedKey(std::string_view key);

// A key (or button) as the file serves it, as the library's tables keep it:
// spelled as its first definition, with the text of its last, which wins.
// Keys are compared ignoring ASCII case.
struct FileEntry {
  EntryKind kind = EntryKind::kKey;
  std::string key;    // as first spelled
  std::string value;  // the text of the last definition (the file's bytes)
  // The line of each definition's key, in file order; more than one when the
  // key is defined again.
  std::vector<unsigned long> lines;
  // The last definition: its key as spelled there, the last line the reader
  // took for it, how its value ended (".properties") and whether one of its
  // lines was cut to fit (".lang").
  std::string lastSpelling;
  unsigned long lastLine = 0;
  ryx::ValueEnd valueEnd = ryx::ValueEnd::kLine;
  bool lineCut = false;

  unsigned long FirstLine() const { return lines.front(); }
  // The line of the key of the last definition.
  unsigned long WinningLine() const { return lines.back(); }
};

// The entries of one file, with an index on their keys (by hash, ASCII case
// ignored: view/key_index.h), so that reading and looking up are linear
// overall.
class FileContents {
 public:
  // Every key and button, in the order of their first definitions.
  const std::vector<FileEntry>& Entries() const { return m_Entries; }
  // The entry of `key` (ASCII case ignored) of `kind`; null when none.
  const FileEntry* Find(std::string_view key,
                        EntryKind kind = EntryKind::kKey) const;
  // How many entries of `kind` there are.
  std::size_t Count(EntryKind kind) const;
  // Gives up the entries (for a caller that keeps them), and, when
  // `keyIndex` is not null, the index of the keys by their positions there;
  // the contents hold none afterwards.
  std::vector<FileEntry> TakeEntries(KeyIndex* keyIndex = nullptr);

  // Adds one definition in file order: a new key, or the later definition
  // of a key already there, which takes its place as the winner.
  void Define(EntryKind kind, std::string key, std::string value,
              unsigned long firstLine, unsigned long lastLine,
              ryx::ValueEnd end, bool lineCut);

  // ".lang": what the last "Charset" directive set; "" when none.
  std::string charset;
  // ".lang": the names of the "Directory NAME PATH" directives.
  std::vector<std::string> directories;
  // ".properties": the value of the last entry was continued up to the end
  // of the file (so that a line appended to it would continue it too).
  bool valueRunsToEnd = false;

 private:
  std::vector<FileEntry> m_Entries;
  KeyIndex m_Index[2];  // positions in m_Entries, by kind
};

// The visitor that builds FileContents from the readers. A reader of more
// facts (the release gate's checks) derives from it and adds the hooks it
// needs; one that overrides an entry hook calls this class's too.
class PropertiesContentsVisitor : public ryx::PropertiesVisitor {
 public:
  explicit PropertiesContentsVisitor(FileContents& contents)
      : m_Contents(contents) {}
  std::string& BeginEntry(const char* key, unsigned long line) override;
  void EndEntry(const ryx::PropertiesEntryEnd& facts) override;

 protected:
  FileContents& m_Contents;
  std::string m_Key;  // of the entry begun last
  std::string m_Value;
};

class LangContentsVisitor : public ryx::LangVisitor {
 public:
  explicit LangContentsVisitor(FileContents& contents) : m_Contents(contents) {}
  void Directive(ryx::LangDirective directive, const char* text) override;
  void Directory(std::string_view name, const char* path) override;
  void Text(std::string_view key, std::string_view value,
            const ryx::LangEntryFacts& facts) override;
  void Button(std::string_view name, std::string_view label,
              const ryx::LangEntryFacts& facts) override;

 protected:
  FileContents& m_Contents;
};

// A sink that drops every diagnostic.
class IgnoreDiagnostics final : public ryx::DiagnosticSink {
 public:
  void Report(const ryx::Diagnostic&) override {}
};

// Reads a ".lang" file into `contents`, its diagnostics to `sink` (the file
// named `displayName`), as a translator reads it after files that left it
// the character set `charsetBefore` (so that a differing one is reported);
// false when it cannot be opened. May throw std::bad_alloc and what `sink`
// throws.
bool ReadLangFile(const std::string& path, FileContents& contents,
                  ryx::DiagnosticSink& sink, const std::string& displayName,
                  const std::string& charsetBefore = "");
// The same, its diagnostics dropped.
bool ReadLangFile(const std::string& path, FileContents& contents);

// Reads a ".properties" file into `contents`, its diagnostics to `sink`;
// false when it cannot be opened.
bool ReadPropertiesFile(const std::string& path, FileContents& contents,
                        ryx::DiagnosticSink& sink);
bool ReadPropertiesFile(const std::string& path, FileContents& contents);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_FILE_CONTENTS_H_
