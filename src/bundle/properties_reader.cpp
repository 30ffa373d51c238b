// SPDX-License-Identifier: Apache-2.0
#include "bundle/properties_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>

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

// Keeps each entry in the table: its key interned, its value in the table's
// store (from the line itself when it holds no escape). One hash of each key
// places it among the interned keys and in the table.
class TableFiller final : public ryx::PropertiesVisitor {
 public:
  explicit TableFiller(TranslationTable& table) : m_Table(table) {}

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
    m_Key = Intern(key, length);
    return m_Value;
  }

  void EndEntry(const ryx::PropertiesEntryEnd&) override {
    m_Table.Assign(m_Key, m_Table.KeepText(m_Value));
  }

  // The value goes from the line straight to the table's store.
  void PlainEntry(const char* key, std::size_t keyLength,
                  std::string_view value,
                  const ryx::PropertiesEntryEnd&) override {
    m_Table.Assign(Intern(key, keyLength), m_Table.KeepText(value));
  }

 private:
  // The interned copy of the `length` bytes at `key` with its placement.
  // Takes the intern lock for this key alone, never across a read of the
  // file.
  static TableKey Intern(const char* key, std::size_t length) {
    const PlacedText text{key, length,
                          CharPtrTextHash<true>::OfText(key, length)};
    CpaLockGuard guard(s_keys_lock);
    return TableKey(getCachedKeyLocked(text), text.placement);
  }

  TranslationTable& m_Table;
  TableKey m_Key{"", 0};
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
  return ryx::ReadPropertiesFile(path, filler, sink);
}

bool readConfigFile(const char* path, TranslationTable& table) {
  return readConfigFile(path, table, StandardErrorSink());
}
