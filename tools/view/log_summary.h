// SPDX-License-Identifier: Apache-2.0
// The library's log "translate.log", read back: the lines that record a key
// not found, decoded from the log form the library writes them in, and
// grouped by application, locale and key with their counts.
//
//   LogSummary summary;
//   std::string error;
//   if (!summary.ReadFile("log/translate.log", error)) ...;
//   for (const MissingKeyGroup& g : summary.Groups()) ...;
//
// The two lines the library writes for a key not found:
//   <path of the bundle file> key not found: <key>     (a ".properties" bundle)
//   <ISO>[-<country>] (<application>) key not found: <key>   (".lang" files)
// Every text part is in its log form (ryx::LogText): control characters as
// "\n", "\r", "\t" or "\xhh", every other byte as it is. A line feed in a
// key is thus "\n" within one line, and can never make a record of its own.
#ifndef RYXLATE_TOOLS_LOG_SUMMARY_H_
#define RYXLATE_TOOLS_LOG_SUMMARY_H_

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/bundle_names.h"

namespace ryxtool {

// Which side of the library wrote a record.
enum class LogSide { kBundle, kDictionary };

// One "key not found" line.
struct MissingKeyRecord {
  LogSide side = LogSide::kBundle;
  std::string application;  // the bundle name, or the dictionary's application
  std::string locale;       // the bundle file's locale ("" for the default
                            // bundle), or "ISO[-country]" of the dictionary
  std::string file;         // the bundle file's path; "" for a dictionary
  std::string key;          // decoded
  std::string rawKey;       // as the line has it
};

// Parses one line (without its line feed; one carriage return at its end is
// dropped). The first " key not found: " divides it; what stands before must
// be the path of a ".properties" file whose name the library's rules read as
// a bundle's, or a dictionary's "ISO[-country] (APP)". nullopt for any other
// line (the loader's messages, a line of another program).
std::optional<MissingKeyRecord> ParseMissingKeyLine(std::string_view line);

// The records of one application, locale and key: keys grouped as the
// library compares them (ASCII letter case ignored), with the spelling and
// the bundle file first seen.
struct MissingKeyGroup {
  LogSide side = LogSide::kBundle;
  std::string application, locale, file, key, rawKey;
  std::uint64_t count = 0;
};

// The summary of any number of logs. Each line costs time in proportion to
// its length, and memory grows with the groups only: a log of any size is
// read in one pass through a fixed buffer.
class LogSummary {
  // Texts hashed and compared as views, so that a lookup builds no string.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>()(text);
    }
  };
  struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
      return a == b;
    }
  };
  template <class Value>
  using TextMap =
      boost::unordered_flat_map<std::string, Value, TextHash, TextEqual>;

 public:
  // Lines longer than this are counted as too long and skipped whole.
  static constexpr std::size_t kMaxLine = 1 << 20;

  // Adds one line (without its line feed).
  void AddLine(std::string_view line);

  // Reads the file at `path` ("-": standard input) to its end, line by line;
  // a last line without a line feed counts too. False, with `error` set
  // ("PATH: reason"), when it cannot be opened or read; the lines read until
  // then stay counted.
  bool ReadFile(const std::string& path, std::string& error);

  // The groups, sorted by application, locale, side and key (bytes).
  // Copies; linear in their number (sorting aside).
  std::vector<MissingKeyGroup> Groups() const;

  std::uint64_t Lines() const { return m_Lines; }
  std::uint64_t Records() const { return m_Records; }
  std::uint64_t LongLines() const { return m_LongLines; }

 private:
  bool ReadDescriptor(int fd, const std::string& path, std::string& error);

  std::vector<MissingKeyGroup> m_Groups;
  TextMap<std::size_t> m_Index;  // identity -> group
  std::string m_Identity;        // reused for each record
  // The bundle name and locale of each bundle file path (in its log form).
  TextMap<std::optional<ryx::BundleFileName>> m_Bundles;
  std::uint64_t m_Lines = 0;
  std::uint64_t m_Records = 0;
  std::uint64_t m_LongLines = 0;
};

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_LOG_SUMMARY_H_
