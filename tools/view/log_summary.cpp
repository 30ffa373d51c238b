// SPDX-License-Identifier: Apache-2.0
#include "view/log_summary.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/log_text.h"

namespace ryxtool {
namespace {

// Turns log lines into counted groups of missing keys. ReadFile opens a path or takes standard
// input, ReadDescriptor cuts the bytes into lines, and AddLine splits each one into views and
// builds an identity text from them. A known identity only raises its group's count; a new one
// goes through ParseMissingKeyLine, whose owned strings fill the new group. The index maps
// identities to positions in the group list, so that list keeps its order and Groups sorts a copy.
constexpr std::string_view kNotFound = ryx::kKeyNotFound;

// The parts of a record line, as views into it (in their log form).
struct LineParts {
  LogSide side = LogSide::kBundle;
  std::string_view source;       // the bundle file's path, or "ISO[-country]"
  std::string_view application;  // a dictionary's; "" for a bundle
  std::string_view key;
};

// Splits at the first marker, so a key that contains the marker text itself stays whole. False can
// leave `parts` half filled, so callers drop it then.
bool SplitLine(std::string_view line, LineParts& parts) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::size_t cut = line.find(kNotFound);
  if (cut == std::string_view::npos || cut == 0) return false;
  const std::string_view prefix = line.substr(0, cut);
  parts.key = line.substr(cut + kNotFound.size());
  // A closing parenthesis marks a dictionary record. In "DE (App)" the prefix has 8 characters and
  // `open` is 2, so the application starts at 4 and has 8 - 2 - 3 = 3 characters.
  if (prefix.back() == ')') {
    const std::size_t open = prefix.find(" (");
    if (open == std::string_view::npos || open == 0) return false;
    parts.side = LogSide::kDictionary;
    parts.source = prefix.substr(0, open);
    parts.application = prefix.substr(open + 2, prefix.size() - open - 3);
    return true;
  }
  parts.side = LogSide::kBundle;
  parts.source = prefix;
  parts.application = std::string_view();
  return true;
}

// The bundle name and locale of the bundle file at `path` (decoded).
std::optional<ryx::BundleFileName> BundleOfPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  // A path ending in a slash leaves no name to parse.
  if (name.empty()) return std::nullopt;
  return ryx::ParseBundleFileName(name);
}

}  // namespace

std::optional<MissingKeyRecord> ParseMissingKeyLine(std::string_view line) {
  LineParts parts;
  if (!SplitLine(line, parts)) return std::nullopt;
  MissingKeyRecord record;
  record.side = parts.side;
  if (parts.side == LogSide::kDictionary) {
    record.application = ryx::DecodeLogText(parts.application);
    record.locale = ryx::DecodeLogText(parts.source);
  } else {
    record.file = ryx::DecodeLogText(parts.source);
    std::optional<ryx::BundleFileName> bundle = BundleOfPath(record.file);
    if (!bundle) return std::nullopt;
    record.application = std::move(bundle->bundle);
    record.locale = std::move(bundle->locale);
  }
  record.key = ryx::DecodeLogText(parts.key);
  record.rawKey = std::string(parts.key);
  return record;
}

void LogSummary::AddLine(std::string_view line) {
  ++m_Lines;
  LineParts parts;
  if (!SplitLine(line, parts)) return;
  // Identity: the side, application and locale, and the key's decoded form
  // with ASCII case folded, as the library compares keys.
  m_Identity.assign(1, parts.side == LogSide::kBundle ? 'b' : 'd');
  if (parts.side == LogSide::kBundle) {
    // Logs name few files: the rules read each path once.
    auto cached = m_Bundles.find(parts.source);
    if (cached == m_Bundles.end()) {
      // A path that names no bundle is stored too, as nullopt, so its later lines are turned away
      // without parsing it again.
      cached = m_Bundles
                   .emplace(std::string(parts.source),
                            BundleOfPath(ryx::DecodeLogText(parts.source)))
                   .first;
    }
    if (!cached->second) return;  // a path that names no bundle file
    // The directory is not part of the identity: files of the same bundle and locale in two
    // directories share one group.
    m_Identity.append(cached->second->bundle);
    m_Identity += '\0';
    m_Identity.append(cached->second->locale);
  } else {
    ryx::AppendLogTextDecoded(parts.application, m_Identity);
    m_Identity += '\0';
    ryx::AppendLogTextDecoded(parts.source, m_Identity);
  }
  m_Identity += '\0';
  const std::size_t keyStart = m_Identity.size();
  ryx::AppendLogTextDecoded(parts.key, m_Identity);
  // Folding starts at the key; application and locale keep their case and must match exactly.
  for (std::size_t i = keyStart; i < m_Identity.size(); ++i) {
    m_Identity[i] = static_cast<char>(
        ryx::AsciiLower(static_cast<unsigned char>(m_Identity[i])));
  }
  // Counted only once the source is accepted, so lines with an unusable path count as lines but
  // not as records.
  ++m_Records;
  const auto found = m_Index.find(std::string_view(m_Identity));
  if (found != m_Index.end()) {
    ++m_Groups[found->second].count;
    return;
  }
  std::optional<MissingKeyRecord> record = ParseMissingKeyLine(line);
  if (!record) return;  // not reached: the line parsed above
  MissingKeyGroup group;
  group.side = record->side;
  group.application = std::move(record->application);
  group.locale = std::move(record->locale);
  group.file = std::move(record->file);
  group.key = std::move(record->key);
  group.rawKey = std::move(record->rawKey);
  group.count = 1;
  // The current size is the position the group takes in the push_back that follows.
  m_Index.emplace(m_Identity, m_Groups.size());
  m_Groups.push_back(std::move(group));
}

bool LogSummary::ReadFile(const std::string& path, std::string& error) {
  // Standard input is read but not closed here; only a descriptor opened below is.
  if (path == "-") return ReadDescriptor(STDIN_FILENO, "standard input", error);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const bool read = ReadDescriptor(fd, path, error);
  ::close(fd);
  return read;
}

bool LogSummary::ReadDescriptor(int fd, const std::string& path,
                                std::string& error) {
  constexpr std::size_t kChunk = 1 << 20;
  std::string buffer(kChunk, '\0');
  std::string line;      // a line begun in an earlier chunk
  bool tooLong = false;  // skipping the rest of a line over kMaxLine
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      // A signal interrupted the read before any data came, so it is tried again.
      if (errno == EINTR) continue;
      error = path + ": " + std::strerror(errno);
      return false;
    }
    if (got == 0) break;
    std::string_view chunk(buffer.data(), static_cast<std::size_t>(got));
    while (!chunk.empty()) {
      const std::size_t end = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, end);
      // Checked before appending, so `line` never outgrows kMaxLine (1,048,576 bytes). With
      // 600,000 bytes carried over, a piece of 500,000 drops the line; one of exactly the limit is
      // kept.
      if (!tooLong && line.size() + piece.size() > kMaxLine) {
        tooLong = true;
        line.clear();
      }
      // The chunk ended inside a line: its start is kept for the next read, unless the line is
      // being skipped.
      if (end == std::string_view::npos) {
        if (!tooLong) line.append(piece);
        break;
      }
      chunk.remove_prefix(end + 1);
      // The line feed ends the skipped line, so normal reading resumes with the next one.
      if (tooLong) {
        ++m_Lines;
        ++m_LongLines;
        tooLong = false;
      } else if (line.empty()) {
        // The line lies whole in this chunk and is parsed in place, without a copy.
        AddLine(piece);
      } else {
        line.append(piece);
        AddLine(line);
        line.clear();
      }
    }
  }
  // End of input without a line feed. After a final line feed both tests fail, so no extra empty
  // line is counted.
  if (tooLong) {
    ++m_Lines;
    ++m_LongLines;
  } else if (!line.empty()) {
    AddLine(line);
  }
  return true;
}

std::vector<MissingKeyGroup> LogSummary::Groups() const {
  std::vector<MissingKeyGroup> groups = m_Groups;
  std::sort(groups.begin(), groups.end(),
            [](const MissingKeyGroup& a, const MissingKeyGroup& b) {
              // Equal fields would mean the same identity and so the same group; no two groups
              // tie, and the unstable sort still gives one fixed order.
              return std::tie(a.application, a.locale, a.side, a.key) <
                     std::tie(b.application, b.locale, b.side, b.key);
            });
  return groups;
}

}  // namespace ryxtool
