// SPDX-License-Identifier: Apache-2.0
#include "view/file_contents.h"

#include <fstream>

#include "rules/ascii_case.h"
#include "rules/lang_reading.h"
#include "rules/properties_reading.h"
#include "ryi18n.h"
#include "view/key_index.h"

namespace ryxtool {

namespace {

// The entries of one list with their keys indexed.
class EntryList {
  auto KeyAt() const {
    return [this](std::size_t i) -> const std::string& {
      return m_Entries[i].key;
    };
  }

 public:
  explicit EntryList(std::vector<FileEntry>& entries) : m_Entries(entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      m_Index.Insert(entries[i].key, i, KeyAt());
  }

  // Keeps `entry` as the library's tables do: a key already present keeps
  // its spelling and line and takes the new text.
  void Store(FileEntry&& entry) {
    const std::size_t at = m_Index.Insert(entry.key, m_Entries.size(), KeyAt());
    if (at == m_Entries.size()) {
      m_Entries.push_back(std::move(entry));
      return;
    }
    FileEntry& e = m_Entries[at];
    e.value = std::move(entry.value);
    e.replacedAt.push_back(entry.line);
    e.valueEnd = entry.valueEnd;
    e.lineCut = entry.lineCut;
  }

  // The index of the entries' keys by position.
  KeyIndex& Index() { return m_Index; }

 private:
  std::vector<FileEntry>& m_Entries;
  KeyIndex m_Index;
};

class LangCollector final : public ryx::LangVisitor {
 public:
  explicit LangCollector(LangContents& contents)
      : m_Contents(contents),
        m_Texts(contents.texts),
        m_Buttons(contents.buttons) {}

  void Directive(ryx::LangDirective directive, const char* text) override {
    if (directive == ryx::LangDirective::kCharset) m_Contents.charset = text;
  }
  void Directory(std::string_view, const char*) override {}
  void Text(std::string& key, const std::string& value,
            const ryx::LangEntryFacts& facts) override {
    m_Texts.Store(Entry(key, value, facts));
  }
  void Button(std::string& name, const std::string& label,
              const ryx::LangEntryFacts& facts) override {
    m_Buttons.Store(Entry(name, label, facts));
  }

 private:
  static FileEntry Entry(std::string& key, const std::string& value,
                         const ryx::LangEntryFacts& facts) {
    FileEntry entry;
    entry.key = std::move(key);
    entry.value = value;
    entry.line = static_cast<long>(facts.firstLine);
    entry.lineCut = facts.lineCut;
    return entry;
  }

  LangContents& m_Contents;
  EntryList m_Texts;
  EntryList m_Buttons;
};

class PropertiesCollector final : public ryx::PropertiesVisitor {
 public:
  explicit PropertiesCollector(std::vector<FileEntry>& entries)
      : m_Entries(entries) {}

  std::string& BeginEntry(const char* key, unsigned long line) override {
    m_Entry = FileEntry();
    m_Entry.key = key;
    m_Entry.line = static_cast<long>(line);
    return m_Entry.value;
  }
  void EndEntry(const ryx::PropertiesEntryEnd& facts) override {
    m_Entry.valueEnd = facts.end;
    m_Entries.Store(std::move(m_Entry));
  }

 private:
  EntryList m_Entries;
  FileEntry m_Entry;

 public:
  KeyIndex& Index() { return m_Entries.Index(); }
};

}  // namespace

bool ReadLangFile(const std::string& path, LangContents& contents,
                  ryx::DiagnosticSink& sink, const std::string& displayName) {
  return ReadLangFile(path, contents, sink, displayName, "");
}

bool ReadLangFile(const std::string& path, LangContents& contents,
                  ryx::DiagnosticSink& sink, const std::string& displayName,
                  const std::string& charsetBefore) {
  std::ifstream in;
  RyIfstreamOpen(in, path.c_str(), std::ios_base::in);
  if (in.fail() || in.bad()) return false;
  ryx::LangReader reader(displayName.c_str(), sink, charsetBefore);
  LangCollector collector(contents);
  reader.Read(in, collector);
  return true;
}

bool ReadLangFile(const std::string& path, LangContents& contents) {
  IgnoreDiagnostics ignore;
  return ReadLangFile(path, contents, ignore, path);
}

bool ReadPropertiesFile(const std::string& path,
                        std::vector<FileEntry>& entries,
                        ryx::DiagnosticSink& sink) {
  PropertiesCollector collector(entries);
  return ryx::ReadPropertiesFile(path.c_str(), collector, sink);
}

bool ReadPropertiesFile(const std::string& path,
                        std::vector<FileEntry>& entries, KeyIndex& index,
                        ryx::DiagnosticSink& sink) {
  PropertiesCollector collector(entries);
  const bool read = ryx::ReadPropertiesFile(path.c_str(), collector, sink);
  index = std::move(collector.Index());
  return read;
}

bool ReadPropertiesFile(const std::string& path,
                        std::vector<FileEntry>& entries) {
  IgnoreDiagnostics ignore;
  return ReadPropertiesFile(path, entries, ignore);
}

const FileEntry* FindEntry(const std::vector<FileEntry>& entries,
                           const std::string& key) {
  for (const FileEntry& e : entries) {
    if (ryx::AsciiEquals(e.key, key)) return &e;
  }
  return nullptr;
}

}  // namespace ryxtool
