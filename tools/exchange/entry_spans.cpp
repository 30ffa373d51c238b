// SPDX-License-Identifier: Apache-2.0
#include "exchange/entry_spans.h"

#include <fstream>

#include "rules/ascii_case.h"
#include "rules/lang_reading.h"
#include "rules/properties_reading.h"
#include "ryi18n.h"
#include "view/file_contents.h"

namespace ryxtool {

namespace {

// Records where each definition of a ".properties" or ".lang" file stands, so that an entry can
// later be found by its lines. A visitor per format turns the reader's callbacks into EntrySpan
// objects and hands them to FileSpans::Add, which appends them in file order and keeps one index
// for texts and one for buttons. WinningSpan answers from those indexes. The two read functions
// add to the FileSpans they are given without clearing it, so it has to start empty for each file.
class PropertiesSpans final : public ryx::PropertiesVisitor {
 public:
  explicit PropertiesSpans(FileSpans& spans) : m_Spans(spans) {}
  // The reader builds the value in the string returned here, so m_Entry must stay in place until
  // EndEntry moves it out; the fresh EntrySpan clears what that move left behind.
  std::string& BeginEntry(const char* key, unsigned long line) override {
    m_Entry = EntrySpan();
    m_Entry.key = key;
    m_Entry.firstLine = line;
    return m_Entry.value;
  }
  void EndEntry(const ryx::PropertiesEntryEnd& facts) override {
    m_Entry.lastLine = facts.lastLine;
    m_Entry.endedByEmptyLine = facts.end == ryx::ValueEnd::kEmptyLine;
    m_Entry.continuedToEnd = facts.end == ryx::ValueEnd::kEndOfFile;
    m_Spans.Add(std::move(m_Entry));
  }

 private:
  FileSpans& m_Spans;
  EntrySpan m_Entry;
};

class LangSpans final : public ryx::LangVisitor {
 public:
  explicit LangSpans(FileSpans& spans) : m_Spans(spans) {}
  void Directive(ryx::LangDirective directive, const char* text) override {
    if (directive == ryx::LangDirective::kCharset) m_Spans.charset = text;
  }
  void Directory(std::string_view, const char*) override {}
  void Text(std::string& key, const std::string& value,
            const ryx::LangEntryFacts& facts) override {
    Add(key, value, facts, false);
  }
  void Button(std::string& name, const std::string& label,
              const ryx::LangEntryFacts& facts) override {
    Add(name, label, facts, true);
  }

 private:
  void Add(std::string& key, const std::string& value,
           const ryx::LangEntryFacts& facts, bool button) {
    EntrySpan span;
    span.key = std::move(key);
    span.value = value;
    span.firstLine = static_cast<unsigned long>(facts.firstLine);
    span.lastLine = static_cast<unsigned long>(facts.lastLine);
    span.button = button;
    m_Spans.Add(std::move(span));
  }
  FileSpans& m_Spans;
};

}  // namespace

// The index is updated before the push, while entries.size() is still the position the span will
// take and span.key has not been moved from. With two entries stored, the third gets position 2.
void FileSpans::Add(EntrySpan span) {
  (span.button ? winningButtons : winningTexts)
      .Assign(span.key, entries.size(),
              [this](std::size_t i) -> const std::string& {
                return entries[i].key;
              });
  entries.push_back(std::move(span));
}

// The pointer leads into `entries`, so a later Add, which may reallocate the vector, can leave it
// dangling.
const EntrySpan* WinningSpan(const FileSpans& spans, std::string_view key,
                             bool button) {
  const std::size_t at =
      (button ? spans.winningButtons : spans.winningTexts)
          .Find(key, [&spans](std::size_t i) -> const std::string& {
            return spans.entries[i].key;
          });
  return at == KeyIndex::kAbsent ? nullptr : &spans.entries[at];
}

bool ReadPropertiesSpans(const std::string& path, FileSpans& spans) {
  IgnoreDiagnostics ignore;
  PropertiesSpans visitor(spans);
  return ryx::ReadPropertiesFile(path.c_str(), visitor, ignore);
}

bool ReadLangSpans(const std::string& path, FileSpans& spans) {
  std::ifstream in;
  RyIfstreamOpen(in, path.c_str(), std::ios_base::in);
  if (in.fail() || in.bad()) return false;
  IgnoreDiagnostics ignore;
  ryx::LangReader reader(path.c_str(), ignore);
  LangSpans visitor(spans);
  reader.Read(in, visitor);
  return true;
}

}  // namespace ryxtool
