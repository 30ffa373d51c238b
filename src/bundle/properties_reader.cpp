// SPDX-License-Identifier: Apache-2.0
#include "bundle/properties_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <vector>

#include "bundle/interned_keys.h"
#include "rules/properties_reading.h"

namespace {

class StandardError final : public ryx::DiagnosticSink {
 public:
  void Report(const ryx::Diagnostic& d) override {
    if (d.line == 0) {
      std::cerr << d.message << std::endl;
    } else {
      std::cerr << d.file << ":" << d.line << " " << d.message << std::endl;
    }
  }
};

// Keeps each entry in the table. Each value goes to the table's store at
// once (from the line itself when it holds no escape); the keys wait in a small
// scratch buffer, to be interned a batch at a time under one short hold of the
// intern lock (taken between two lines, never across a read of the file), and
// then the batch's entries are stored in file order: the table ends as storing
// each entry as it was read would leave it.
class TableFiller final : public ryx::PropertiesVisitor {
 public:
  explicit TableFiller(TranslationTable& table) : m_Table(table) {
    m_Entries.reserve(kBatch);
    m_Keys.reserve(kBatch * 64);
  }

  // Makes room for one entry per 128 bytes of the file (a line of a short
  // key and a sentence), so that a large file does not grow the table
  // through a dozen moves nor reserve much more than it fills (a fuller
  // guess would rather grow once, which moves entries by their stored
  // hashes), and at most a million, so that a huge file of few entries does
  // not reserve a huge table.
  void Start(std::streamoff fileBytes) override {
    constexpr std::streamoff kMaxEstimate = 1 << 20;
    const std::streamoff estimate = std::min(fileBytes / 128, kMaxEstimate);
    if (estimate > 0) {
      m_Table.reserve(m_Table.size() + static_cast<std::size_t>(estimate));
    }
  }

  std::string& BeginEntry(const char* key, unsigned long line) override {
    return BeginSizedEntry(key, std::strlen(key), line);
  }

  std::string& BeginSizedEntry(const char* key, std::size_t length,
                               unsigned long) override {
    AddKey(key, length);
    return m_Value;
  }

  void EndEntry(const ryx::PropertiesEntryEnd&) override {
    m_Entries.back().text = m_Table.KeepText(m_Value);
  }

  // The value goes from the line straight to the table's store.
  void PlainEntry(const char* key, std::size_t keyLength,
                  std::string_view value,
                  const ryx::PropertiesEntryEnd&) override {
    AddKey(key, keyLength);
    m_Entries.back().text = m_Table.KeepText(value);
  }

  // Stores the entries not stored yet: interns their keys under one hold of
  // the lock, then stores them in file order. One hash of each key places it
  // among the interned keys and in the table.
  void Flush() {
    const std::size_t count = m_Entries.size();
    const char* interned[kBatch];
    {
      CpaLockGuard guard(s_keys_lock);
      for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = m_Entries[i];
        interned[i] = getCachedKeyLocked(
            {m_Keys.data() + entry.keyOffset, entry.keyLength, entry.hash});
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      m_Table.Assign(TableKey(interned[i], m_Entries[i].hash),
                     m_Entries[i].text);
    }
    m_Entries.clear();
    m_Keys.clear();
  }

 private:
  // Keys interned under one hold of the lock: enough to make the lock's
  // cost vanish, few enough that a thread interning one key (a missing
  // key's log line) never waits long, and that the batch stays in the cache.
  static constexpr std::size_t kBatch = 256;

  void AddKey(const char* key, std::size_t length) {
    if (m_Entries.size() == kBatch) Flush();
    // One hash places the key among the interned ones and in the table.
    m_Entries.push_back({m_Keys.size(), length,
                         CharPtrTextHash<true>::OfText(key, length), nullptr});
    m_Keys.append(key, length + 1);  // with its NUL
  }

  struct Entry {
    std::size_t keyOffset;  // in m_Keys
    std::size_t keyLength;
    uint64_t hash;     // its placement, CharPtrTextHash and TableKeyHash
    const char* text;  // in the table's store
  };

  TranslationTable& m_Table;
  std::string m_Keys;  // the batch's keys, each followed by a NUL
  std::vector<Entry> m_Entries;
  std::string m_Value;
};

}  // namespace

ryx::DiagnosticSink& StandardErrorSink() {
  static StandardError sink;
  return sink;
}

char* read_line(const char* path, std::ifstream& in, std::string& line,
                unsigned long& lineNumber) {
  return ryx::ReadPropertiesLine(path, in, line, lineNumber,
                                 StandardErrorSink());
}

bool readConfigFile(const char* path, TranslationTable& table,
                    ryx::DiagnosticSink& sink) {
  TableFiller filler(table);
  const bool read = ryx::ReadPropertiesFile(path, filler, sink);
  filler.Flush();
  return read;
}

bool readConfigFile(const char* path, TranslationTable& table) {
  return readConfigFile(path, table, StandardErrorSink());
}
