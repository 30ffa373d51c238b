// ryxlate check: lints ".lang" and ".properties" files with the library's own
// readers, in this process: each reader hands its diagnostics to a sink of
// the tool as (file, line, kind, message) records, which become FILE:LINE:
// MESSAGE lines or JSON objects with the kind's stable code.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "file_contents.h"
#include "lookup.h"
#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/diagnostics.h"
#include "rules/log_text.h"

namespace ryxtool {

namespace {

struct Problem {
  std::string file;
  unsigned long line = 0;
  ryx::DiagnosticKind kind;
  std::string message;
};

// Keeps the records of one read; a file that cannot be opened is no problem
// of its content, and is kept apart.
class Collect final : public ryx::DiagnosticSink {
 public:
  explicit Collect(std::vector<Problem>& problems) : m_Problems(problems) {}

  void Report(const ryx::Diagnostic& d) override {
    if (d.kind == ryx::DiagnosticKind::kPropertiesCannotOpen) {
      m_CannotOpen = true;
      return;
    }
    // Shown as the log shows it, so that a control character in a file's
    // line cannot break the one-line-per-finding form.
    m_Problems.push_back({std::string(d.file), d.line, d.kind, ryx::LogText(d.message)});
  }

  bool CannotOpen() const { return m_CannotOpen; }

 private:
  std::vector<Problem>& m_Problems;
  bool m_CannotOpen = false;
};

// JSON string: UTF-8 kept, control characters escaped, bytes that are not
// UTF-8 replaced by U+FFFD.
std::string Json(const std::string& text) {
  std::string out = "\"";
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", c);
      out += hex;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      std::size_t len = c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
      bool ok = len != 0 && i + len <= n;
      for (std::size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xC0) == 0x80;
      if (ok && len == 3) {
        const unsigned char d = p[i + 1];
        ok = !(c == 0xE0 && d < 0xA0) && !(c == 0xED && d > 0x9F);
      }
      if (ok && len == 4) {
        const unsigned char d = p[i + 1];
        ok = !(c == 0xF0 && d < 0x90) && !(c == 0xF4 && d > 0x8F);
      }
      if (ok) {
        out.append(text, i, len);
        i += len;
      } else {
        out += "\xEF\xBF\xBD";
        ++i;
      }
    }
  }
  return out + "\"";
}

void PrintProblems(const std::vector<Problem>& problems, bool json) {
  if (!json) {
    for (const Problem& p : problems) {
      std::printf("%s:%lu: %s\n", p.file.c_str(), p.line, p.message.c_str());
    }
    return;
  }
  std::printf("[");
  for (std::size_t i = 0; i < problems.size(); ++i) {
    const Problem& p = problems[i];
    std::printf("%s\n  {\"file\": %s, \"line\": %lu, \"code\": %s, \"message\": %s}",
                i ? "," : "", Json(p.file).c_str(), p.line,
                Json(std::string(ryx::DiagnosticCode(p.kind))).c_str(),
                Json(p.message).c_str());
  }
  std::printf("%s]\n", problems.empty() ? "" : "\n");
}

// Why `file`, which is not a regular file, cannot be checked.
const char* WhyNotCheckable(const std::string& file) {
  struct stat st{};
  if (::stat(file.c_str(), &st) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? "no such file" : std::strerror(errno);
  }
  return S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
}

// Checks one file; false (with a message on standard error) when it could
// not be checked.
bool CheckFile(const std::string& file, const std::string& kind,
               std::vector<Problem>& problems) {
  if (!IsRegularFile(file)) {
    std::fprintf(stderr, "ryxlate check: %s: %s\n", file.c_str(),
                 WhyNotCheckable(file));
    return false;
  }
  Collect sink(problems);
  bool read = false;
  if (kind == "lang") {
    LangContents contents;
    read = ReadLangFile(file, contents, sink, file);
  } else {
    std::vector<FileEntry> entries;
    read = ReadPropertiesFile(file, entries, sink) && !sink.CannotOpen();
  }
  if (!read) {
    std::fprintf(stderr, "ryxlate check: %s: cannot read the file\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int RunCheck(const Args& args) {
  const ParsedArgs p = ParseArgs(args, {"--json", "--as"});
  if (!p.error.empty()) return UsageError("check", p.error);
  if (p.help) {
    std::fputs(HelpText("check"), stdout);
    return kExitFine;
  }
  if (!p.as.empty() && p.as != "lang" && p.as != "properties") {
    return UsageError("check", "--as takes lang or properties, not '" + p.as + "'");
  }
  if (p.positional.empty()) return UsageError("check", "needs at least one FILE");
  std::vector<Problem> problems;
  bool failed = false;
  for (const std::string& file : p.positional) {
    std::string kind = p.as;
    if (kind.empty()) {
      if (ryx::AsciiEndsWith(file, ".lang")) kind = "lang";
      if (ryx::AsciiEndsWith(file, ryx::kBundleSuffix)) kind = "properties";
    }
    if (kind.empty()) {
      std::fprintf(stderr,
                   "ryxlate check: %s: neither \".lang\" nor \".properties\"; "
                   "name the kind with --as\n",
                   file.c_str());
      failed = true;
      continue;
    }
    failed = !CheckFile(file, kind, problems) || failed;
  }
  PrintProblems(problems, p.json);
  if (failed) return kExitUsage;
  return problems.empty() ? kExitFine : kExitProblems;
}

}  // namespace ryxtool
