#include "bundle/properties_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>

#include "bundle/interned_keys.h"
#include "ryi18n.h"

namespace ryx::internal {

bool IsUtf8(const char* text, std::size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  while (i < length) {
    // Runs of ASCII, the bulk of most lines, eight bytes at a time.
    for (uint64_t word; length - i >= 8; i += 8) {
      std::memcpy(&word, p + i, 8);
      if ((word & 0x8080808080808080u) != 0) break;
    }
    if (i == length) break;
    const unsigned char lead = p[i];
    std::size_t size = 0;
    // The second byte must not fall below `low` (overlong forms).
    unsigned char low = 0x80;
    if (lead <= 0x7F) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      size = 3;
      if (lead == 0xE0) low = 0xA0;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
      size = 4;
      if (lead == 0xF0) low = 0x90;
    } else if (lead >= 0xF8 && lead <= 0xFB) {
      size = 5;
      if (lead == 0xF8) low = 0x88;
    } else if (lead == 0xFC || lead == 0xFD) {
      size = 6;
      if (lead == 0xFC) low = 0x84;
    } else {
      return false;  // 80..BF, C0, C1, FE, FF
    }
    if (length - i < size) return false;
    if (p[i + 1] < low) return false;
    for (std::size_t k = 1; k < size; ++k) {
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    }
    i += size;
  }
  return true;
}

}  // namespace ryx::internal

namespace {

// Appends the unescaped form of `text` to `value`. Returns true when `text`
// ends in a lone backslash, i.e. the value continues on the next line. The
// text between backslashes is appended as one run.
bool AppendUnescaped(const char* text, std::string& value) {
  const char* p = text;
  while (const char* slash = std::strchr(p, '\\')) {
    value.append(p, slash);
    p = slash + 1;
    switch (*p) {
      case 0:
        return true;
      case 'a':
        value += '\a';
        break;
      case 'b':
        value += '\b';
        break;
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      case 't':
        value += '\t';
        break;
      default:
        value += *p;
        break;
    }
    ++p;
  }
  value.append(p);
  return false;
}

// The number of entries to make room for before reading `in`: one per
// 64 bytes of the file (a generous guess at a line), so that a large file
// does not grow the table through a dozen rehashes, and at most a million,
// so that a huge file of few entries does not reserve a huge table. 0 when
// the size cannot be told. Leaves the stream at its first byte.
std::size_t EstimatedEntries(std::ifstream& in) {
  constexpr std::streamoff kMaxEstimate = 1 << 20;
  const std::streamoff size = in.seekg(0, std::ios_base::end).tellg();
  in.clear();
  in.seekg(0, std::ios_base::beg);
  return size > 0 ? static_cast<std::size_t>(std::min(size / 64, kMaxEstimate))
                  : 0;
}

void ReportLine(const char* path, unsigned long lineNumber, const char* what) {
  std::cerr << path << ":" << lineNumber << what << std::endl;
}

}  // namespace

char* read_line(const char* path, std::ifstream& in, std::string& line,
                unsigned long& lineNumber) {
  std::getline(in, line);
  if (in.fail() || in.bad()) return nullptr;
  ++lineNumber;
  if (!ryx::internal::IsUtf8(line.data(), line.size())) {
    ReportLine(path, lineNumber, " contains non-UTF-8 character(s). Skipped");
    line.clear();
  }
  char* text = line.data();
  if (lineNumber == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) text += 3;
  return RyUTF8Trim(text, kRyTrimBoth, 0, nullptr);
}

bool readConfigFile(const char* path, TranslationTable& table) {
  if (path == nullptr) return false;
  std::ifstream in;
  RyIfstreamOpen(in, path, std::ios_base::in);
  if (in.fail() || in.bad()) {
    std::cerr << "cannot open file: " << path << std::endl;
    return false;
  }
  if (const std::size_t estimate = EstimatedEntries(in); estimate > 0) {
    table.reserve(table.size() + estimate);
  }
  std::string line;
  unsigned long lineNumber = 0;
  while (char* text = read_line(path, in, line, lineNumber)) {
    if (*text == 0 || *text == '#') continue;
    char* equals = std::strchr(text, '=');
    if (equals == nullptr) {
      ReportLine(path, lineNumber, " does not contain '='. Skipped");
      continue;
    }
    *equals = 0;
    const char* keyText = RyUTF8Trim(text, kRyTrimBoth, 0, nullptr);
    // Both hashes in one pass: the interned set's and the table's.
    const SdbmHashes hashes = HashBothCases(keyText);
    const TranslationKey key(getCachedKey(keyText, hashes.caseSensitive),
                             hashes.caseInsensitive);
    std::string& value = table[key];
    value.clear();
    bool continues = AppendUnescaped(RyUTF8Trim(equals + 1, kRyTrimBoth, 0, nullptr), value);
    while (continues) {
      const char* next = read_line(path, in, line, lineNumber);
      if (next == nullptr || *next == 0) break;
      continues = AppendUnescaped(next, value);
    }
  }
  return true;
}
