// SPDX-License-Identifier: Apache-2.0
#include "view/file_contents.h"

#include <fstream>

#include "rules/ascii_case.h"
#include "ryi18n.h"

namespace ryxtool {

namespace {

// Builds an in-memory model of one translation file from the events of the library's readers. Each
// Read function attaches a visitor to the caller's contents, and the visitor turns every entry
// into a call of Define, which merges repeated keys. Texts and buttons share one entry list but
// have an index each, so a text and a button of the same name stay apart. The indexes hold
// positions in that list, so entries may be appended but not reordered.
std::size_t Slot(EntryKind kind) { return kind == EntryKind::kKey ? 0 : 1; }

// The accessor refers to the caller's vector, so it must not outlive it; returning a reference
// avoids copying a key at each comparison.
auto KeyAt(const std::vector<FileEntry>& entries) {
  return [&entries](std::size_t i) -> const std::string& {
    return entries[i].key;
  };
}

void DefineLang(FileContents& contents, EntryKind kind, std::string_view key,
                std::string_view value, const ryx::LangEntryFacts& facts) {
  contents.Define(kind, std::string(key), std::string(value),
                  static_cast<unsigned long>(facts.firstLine),
                  static_cast<unsigned long>(facts.lastLine),
                  ryx::ValueEnd::kLine, facts.lineCut);
}

}  // namespace

std::string FoldedKey(std::string_view key) {
  std::string folded(key);
  for (char& c : folded)
    c = static_cast<char>(ryx::AsciiLower(static_cast<unsigned char>(c)));
  return folded;
}

const FileEntry* FileContents::Find(std::string_view key,
                                    EntryKind kind) const {
  // The pointer returned leads into m_Entries, so a later Define that grows the list can
  // invalidate it.
  const std::size_t at = m_Index[Slot(kind)].Find(key, KeyAt(m_Entries));
  return at == KeyIndex::kAbsent ? nullptr : &m_Entries[at];
}

std::size_t FileContents::Count(EntryKind kind) const {
  return m_Index[Slot(kind)].Size();
}

std::vector<FileEntry> FileContents::TakeEntries(KeyIndex* keyIndex) {
  // The key index has to be moved out before both are cleared. Its positions remain right for the
  // returned list, which still includes any buttons.
  if (keyIndex != nullptr)
    *keyIndex = std::move(m_Index[Slot(EntryKind::kKey)]);
  m_Index[0].Clear();
  m_Index[1].Clear();
  return std::move(m_Entries);
}

void FileContents::Define(EntryKind kind, std::string key, std::string value,
                          unsigned long firstLine, unsigned long lastLine,
                          ryx::ValueEnd end, bool lineCut) {
  // Insert returns the size of the list only for a new key. With two entries, a new "Title" gets
  // position 2 and is appended; a later "TITLE" gets 2 again while the size is 3, so that entry is
  // updated and keeps the spelling "Title".
  const std::size_t at =
      m_Index[Slot(kind)].Insert(key, m_Entries.size(), KeyAt(m_Entries));
  if (at == m_Entries.size()) {
    m_Entries.emplace_back();
    m_Entries.back().kind = kind;
    // Copied rather than moved, as the key is still needed for lastSpelling below.
    m_Entries.back().key = key;
  }
  FileEntry& e = m_Entries[at];
  e.value = std::move(value);
  e.lines.push_back(firstLine);
  e.lastSpelling = std::move(key);
  e.lastLine = lastLine;
  e.valueEnd = end;
  e.lineCut = lineCut;
}

std::string& PropertiesContentsVisitor::BeginEntry(const char* key,
                                                   unsigned long) {
  // Kept until EndEntry, which stores it together with the value written through the returned
  // reference.
  m_Key = key;
  return m_Value;
}

void PropertiesContentsVisitor::EndEntry(const ryx::PropertiesEntryEnd& facts) {
  // Overwritten at each entry, so the last one in the file decides.
  m_Contents.valueRunsToEnd = facts.end == ryx::ValueEnd::kEndOfFile;
  m_Contents.Define(EntryKind::kKey, std::move(m_Key), std::move(m_Value),
                    facts.firstLine, facts.lastLine, facts.end, false);
}

void LangContentsVisitor::Directive(ryx::LangDirective directive,
                                    const char* text) {
  if (directive == ryx::LangDirective::kCharset) m_Contents.charset = text;
}

void LangContentsVisitor::Directory(std::string_view name, const char*) {
  m_Contents.directories.emplace_back(name);
}

void LangContentsVisitor::Text(std::string_view key, std::string_view value,
                               const ryx::LangEntryFacts& facts) {
  DefineLang(m_Contents, EntryKind::kKey, key, value, facts);
}

void LangContentsVisitor::Button(std::string_view name, std::string_view label,
                                 const ryx::LangEntryFacts& facts) {
  DefineLang(m_Contents, EntryKind::kButton, name, label, facts);
}

bool ReadLangFile(const std::string& path, FileContents& contents,
                  ryx::DiagnosticSink& sink, const std::string& displayName,
                  const std::string& charsetBefore) {
  std::ifstream in;
  RyIfstreamOpen(in, path.c_str(), std::ios_base::in);
  // Leaves before a reader exists, so the contents stay untouched when opening fails.
  if (in.fail() || in.bad()) return false;
  ryx::LangReader reader(displayName.c_str(), sink, charsetBefore);
  LangContentsVisitor visitor(contents);
  reader.Read(in, visitor);
  return true;
}

bool ReadLangFile(const std::string& path, FileContents& contents) {
  IgnoreDiagnostics ignore;
  return ReadLangFile(path, contents, ignore, path);
}

bool ReadPropertiesFile(const std::string& path, FileContents& contents,
                        ryx::DiagnosticSink& sink) {
  PropertiesContentsVisitor visitor(contents);
  // The ryx qualifier selects the library's reader, not the overloads of the same name here.
  return ryx::ReadPropertiesFile(path.c_str(), visitor, sink);
}

bool ReadPropertiesFile(const std::string& path, FileContents& contents) {
  IgnoreDiagnostics ignore;
  return ReadPropertiesFile(path, contents, ignore);
}

}  // namespace ryxtool
