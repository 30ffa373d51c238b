// SPDX-License-Identifier: Apache-2.0
#include "bundle/properties_reader.h"

#include <algorithm>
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

// Keeps each entry in the table, its key interned and hashed once for both
// the interned set and the table.
class TableFiller final : public ryx::PropertiesVisitor {
 public:
  explicit TableFiller(TranslationTable& table) : m_Table(table) {}

  // Makes room for one entry per 64 bytes of the file (a generous guess at a
  // line), so that a large file does not grow the table through a dozen
  // rehashes, and at most a million, so that a huge file of few entries does
  // not reserve a huge table.
  void Start(std::streamoff fileBytes) override {
    constexpr std::streamoff kMaxEstimate = 1 << 20;
    const std::streamoff estimate = std::min(fileBytes / 64, kMaxEstimate);
    if (estimate > 0) {
      m_Table.reserve(m_Table.size() + static_cast<std::size_t>(estimate));
    }
  }

  std::string& BeginEntry(const char* key, unsigned long) override {
    const SdbmHashes hashes = HashBothCases(key);
    return m_Table[TranslationKey(getCachedKey(key, hashes.caseSensitive),
                                  hashes.caseInsensitive)];
  }

 private:
  TranslationTable& m_Table;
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
