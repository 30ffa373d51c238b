// SPDX-License-Identifier: Apache-2.0
// ryxlate log: the keys hosts did not find, summarised from the library's
// log files (log_summary.h); with --against, which of them a tree has now,
// as the library answers for it.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "exchange/atomic_file.h"
#include "rules/log_text.h"
#include "system/process.h"
#include "view/log_summary.h"
#include "view/lookup.h"

namespace ryxtool {
namespace {

constexpr char kCommand[] = "log";

// A group of the summary, and whether the tree has its key now.
struct Row {
  MissingKeyGroup group;
  bool present = false;
};

const char* SideName(LogSide side) {
  return side == LogSide::kBundle ? "bundle" : "dictionary";
}

// The log the library of this tool writes: "log/translate.log" below the
// base directory its load-time search finds ("." when it finds none).
std::string DefaultLog() {
  const RootSearch search = SearchRoot(SelfPath(), "resources");
  const std::string base =
      search.found && !search.base.empty() ? search.base : ".";
  return base + "/log/translate.log";
}

// Copies standard input to `path`; false with `error` set when it cannot.
bool CopyStandardInput(const std::string& path, std::string& error) {
  std::FILE* out = std::fopen(path.c_str(), "wbe");
  if (out == nullptr) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) !=
        static_cast<std::size_t>(got)) {
      ok = false;
      break;
    }
  }
  ok = std::fclose(out) == 0 && ok;
  if (!ok) error = "cannot copy standard input to " + path;
  return ok;
}

// Asks the library, for each row, whether the translator a host gets for
// its application and locale has the key now (in its decoded form, or as
// the log spells it when that differs).
void MarkPresent(std::vector<Row>& rows) {
  std::map<std::pair<std::string, std::string>, ryx::XlateRef> translators;
  for (Row& row : rows) {
    const MissingKeyGroup& g = row.group;
    if (g.application.empty()) continue;
    auto found = translators.find({g.application, g.locale});
    if (found == translators.end()) {
      found = translators
                  .emplace(std::make_pair(g.application, g.locale),
                           ryx::XlateRef::Adopt(CRyXlate::GetBundle(
                               g.application.c_str(), g.locale.c_str())))
                  .first;
    }
    CRyXlate* t = found->second.get();
    row.present =
        t != nullptr &&
        (t->Translate(g.key.c_str()) != nullptr ||
         (g.rawKey != g.key && t->Translate(g.rawKey.c_str()) != nullptr));
  }
}

// The display width of `text`: its UTF-8 characters.
std::size_t Width(const std::string& text) {
  std::size_t width = 0;
  for (unsigned char c : text) width += (c & 0xC0) != 0x80;
  return width;
}

std::string Padded(const std::string& text, std::size_t width) {
  const std::size_t w = Width(text);
  return w >= width ? text : text + std::string(width - w, ' ');
}

std::string Table(const std::vector<Row>& rows, const LogSummary& summary,
                  bool against) {
  std::vector<std::vector<std::string>> cells;
  std::vector<std::string> header = {"count", "application", "locale", "from"};
  if (against) header.push_back("tree");
  header.push_back("key");
  cells.push_back(header);
  for (const Row& row : rows) {
    const MissingKeyGroup& g = row.group;
    std::vector<std::string> line = {std::to_string(g.count),
                                     ryx::LogText(g.application),
                                     ryx::LogText(g.locale), SideName(g.side)};
    if (against) line.push_back(row.present ? "present" : "missing");
    line.push_back(ryx::LogText(g.key));
    cells.push_back(std::move(line));
  }
  std::vector<std::size_t> widths(header.size(), 0);
  for (const auto& line : cells) {
    for (std::size_t i = 0; i < line.size(); ++i)
      widths[i] = std::max(widths[i], Width(line[i]));
  }
  std::string out;
  for (const auto& line : cells) {
    // The count is aligned to the right, the key is last and not padded.
    out += std::string(widths[0] - Width(line[0]), ' ') + line[0];
    for (std::size_t i = 1; i + 1 < line.size(); ++i)
      out += "  " + Padded(line[i], widths[i]);
    out += "  " + line.back() + "\n";
  }
  const auto counted = [](std::size_t n, const char* noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
  };
  out += counted(rows.size(), "key") + " in " +
         counted(summary.Records(), "record") + " of " +
         counted(summary.Lines(), "line") + "\n";
  return out;
}

std::string Json(const std::vector<Row>& rows, const LogSummary& summary,
                 bool against) {
  nlohmann::ordered_json keys = nlohmann::ordered_json::array();
  for (const Row& row : rows) {
    const MissingKeyGroup& g = row.group;
    nlohmann::ordered_json one = {{"application", g.application},
                                  {"locale", g.locale},
                                  {"from", SideName(g.side)}};
    if (g.side == LogSide::kBundle) one["file"] = g.file;
    one["key"] = g.key;
    one["count"] = g.count;
    if (against) one["present"] = row.present;
    keys.push_back(std::move(one));
  }
  const nlohmann::ordered_json all = {{"lines", summary.Lines()},
                                      {"records", summary.Records()},
                                      {"longLines", summary.LongLines()},
                                      {"keys", std::move(keys)}};
  return all.dump(2, ' ', false,
                  nlohmann::ordered_json::error_handler_t::replace) +
         "\n";
}

// Writes `text` to standard output; false (with a message) when it fails.
bool WriteOut(const std::string& text) {
  std::string error;
  const bool written = WriteStandardOutput(text, error);
  if (!written) std::fprintf(stderr, "ryxlate log: %s\n", error.c_str());
  return written;
}

int RunLog(const Invocation& in) {
  std::vector<std::string> files = in.Arguments();
  if (files.empty()) files.push_back(DefaultLog());
  const std::string* against = in.Value("--against");
  if (against != nullptr && !in.context().resourcesGiven) {
    // The library of a child answers for the tree; it reads the logs itself,
    // standard input through a copy (the child's is /dev/null).
    TempDir scratch;
    for (std::string& file : files) {
      if (file != "-") continue;
      std::string error;
      if (!scratch.Ok() ||
          !CopyStandardInput(scratch.Path() + "/stdin.log", error)) {
        std::fprintf(stderr, "ryxlate log: %s\n", error.c_str());
        return kExitUsage;
      }
      file = scratch.Path() + "/stdin.log";
    }
    return RerunWithResources(kCommand, *against, files, in.OptionsExcept(""));
  }

  LogSummary summary;
  for (const std::string& file : files) {
    std::string error;
    if (!summary.ReadFile(file, error)) {
      std::fprintf(stderr, "ryxlate log: %s\n", error.c_str());
      return kExitUsage;
    }
  }
  if (summary.LongLines() != 0) {
    std::fprintf(stderr,
                 "ryxlate log: %llu lines longer than %zu bytes were "
                 "skipped\n",
                 static_cast<unsigned long long>(summary.LongLines()),
                 LogSummary::kMaxLine);
  }
  std::vector<Row> rows;
  for (MissingKeyGroup& g : summary.Groups()) rows.push_back({std::move(g)});
  const bool checkTree = against != nullptr;
  if (checkTree) MarkPresent(rows);
  const std::string text = in.Has("--json") ? Json(rows, summary, checkTree)
                                            : Table(rows, summary, checkTree);
  if (!WriteOut(text)) return kExitUsage;
  if (checkTree) {
    for (const Row& row : rows) {
      if (!row.present) return kExitProblems;
    }
  }
  return kExitFine;
}

}  // namespace

extern const Command kLogCommand = {
    kCommand,
    "the keys hosts did not find, from the library's logs",
    {"[--json] [--against DIR] [FILE...]"},
    "Reads the library's logs (translate.log; \"-\" is standard input; by\n"
    "default the log below the root the library finds) and lists the\n"
    "keys hosts asked for and did not find, one row per application,\n"
    "locale and key (letter case ignored, as lookups do) with the number\n"
    "of lines that record it. A bundle's line names its file (the\n"
    "application and locale come from its name), a dictionary's\n"
    "\"ISO-COUNTRY (APP)\". The escapes the library writes (\\n, \\r, \\t,\n"
    "\\xhh) are decoded, so a key with a line feed is one record; the\n"
    "table shows keys with them.\n",
    {{"--json", nullptr,
      "one JSON object: \"lines\", \"records\", \"longLines\" and \"keys\", "
      "an array of {\"application\", \"locale\", \"from\", \"file\", \"key\", "
      "\"count\", \"present\"}"},
     {"--against", "DIR",
      "whether the library, given DIR as its resource directory, now finds "
      "each key for its application and locale",
      ValueCompletion::kDirectory}},
    "Exit 0 when the logs were read; with --against, 1 while a key is still\n"
    "missing; 2 when a log cannot be read.\n",
    RunLog,
    ArgumentCompletion::kFiles};

}  // namespace ryxtool
