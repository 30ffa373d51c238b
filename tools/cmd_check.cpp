// ryxlate check: lints ".lang" and ".properties" files with the library's own
// readers. Each file is laid out alone in a private resource root and read by
// a child run of the tool (the library's catalogue and dictionary base are
// fixed once per process); the child's standard error (the ".properties"
// reader's messages) and the log it writes (the ".lang" loader's messages)
// are turned into FILE:LINE: MESSAGE lines.
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "commands.h"
#include "private_root.h"
#include "rules.h"
#include "text_files.h"

namespace ryxtool {

namespace {

// Where the file under check lies in the private root, and the names the
// library gives it in its messages.
constexpr const char* kBundleName = "RyxCheck";
constexpr const char* kBundleFile = "RyxCheck.properties";
constexpr const char* kLangFile = "EN/(Common).lang";
constexpr const char* kCharsetText =
    " contains a differing value for CHARSET from default language";

struct Problem {
  std::string file;
  long line = 0;
  std::string message;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool EndsWithIgnoringCase(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return text.size() >= n &&
         ::strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// Replaces every occurrence of `from` in `text` by `to`.
std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The reader's messages: "<path>:<line> <message>".
void ParseReaderMessages(const std::string& err, const std::string& path,
                         const std::string& file, std::vector<Problem>& out) {
  const std::string prefix = path + ":";
  for (const std::string& line : Lines(err)) {
    if (line.compare(0, prefix.size(), prefix) == 0) {
      char* end = nullptr;
      const char* number = line.c_str() + prefix.size();
      const long n = std::strtol(number, &end, 10);
      if (end != number && *end == ' ') {
        out.push_back({file, n, end + 1});
        continue;
      }
    }
    if (line.find(path) != std::string::npos) {
      out.push_back({file, 0, Replaced(line, path, file)});
    } else if (!line.empty()) {
      std::fprintf(stderr, "%s\n", line.c_str());  // not the reader's: pass on
    }
  }
}

// The lines of the "Charset" directives that raise the character set message
// (a second one that differs from the one before it).
std::vector<long> DifferingCharsetLines(const std::string& path) {
  LangContents contents;
  ReadLangFile(path, contents);
  std::vector<long> lines;
  std::string current;
  for (const FileEntry& c : contents.charsets) {
    if (!current.empty() && ::strcasecmp(current.c_str(), c.value.c_str()) != 0) {
      lines.push_back(c.line);
    }
    current = c.value;
  }
  return lines;
}

// The loader's log lines: "<message><name> at line #<n>: <line>", and
// "<name> contains a differing value for CHARSET from default language".
void ParseLoaderLog(const std::string& log, const std::string& file,
                    const std::string& original, std::vector<Problem>& out) {
  const std::string at = std::string(kLangFile) + " at line #";
  const std::vector<long> charsetLines = DifferingCharsetLines(original);
  std::size_t charsetSeen = 0;
  for (const std::string& line : Lines(log)) {
    const std::size_t pos = line.find(at);
    if (pos != std::string::npos) {
      char* end = nullptr;
      const char* number = line.c_str() + pos + at.size();
      const long n = std::strtol(number, &end, 10);
      if (end != number && std::strncmp(end, ": ", 2) == 0) {
        out.push_back({file, n,
                       line.substr(0, pos) + file + " at line #" +
                           std::to_string(n) + end});
        continue;
      }
    }
    if (line == std::string(kLangFile) + kCharsetText) {
      const long n = charsetSeen < charsetLines.size() ? charsetLines[charsetSeen] : 0;
      ++charsetSeen;
      out.push_back({file, n, file + kCharsetText});
      continue;
    }
    if (!line.empty()) out.push_back({file, 0, Replaced(line, kLangFile, file)});
  }
}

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
      std::printf("%s:%ld: %s\n", p.file.c_str(), p.line, p.message.c_str());
    }
    return;
  }
  std::printf("[");
  for (std::size_t i = 0; i < problems.size(); ++i) {
    const Problem& p = problems[i];
    std::printf("%s\n  {\"file\": %s, \"line\": %ld, \"message\": %s}",
                i ? "," : "", Json(p.file).c_str(), p.line, Json(p.message).c_str());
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
bool CheckFile(PrivateRoot& root, const std::string& file, const std::string& kind,
               std::vector<Problem>& problems) {
  if (!IsRegularFile(file)) {
    std::fprintf(stderr, "ryxlate check: %s: %s\n", file.c_str(),
                 WhyNotCheckable(file));
    return false;
  }
  const std::optional<std::string> content = ReadWholeFile(file);
  if (!content) {
    std::fprintf(stderr, "ryxlate check: %s: cannot read the file\n", file.c_str());
    return false;
  }
  const bool lang = kind == "lang";
  const std::string placed =
      root.Resources() + "/" + (lang ? kLangFile : kBundleFile);
  if (!root.Reset() || !WriteWholeFile(placed, *content)) {
    std::fprintf(stderr, "ryxlate check: cannot lay out %s below %s\n",
                 file.c_str(), root.Base().c_str());
    return false;
  }
  const ExitStatus status = root.RunTool({"__check-child", kind}, true);
  const std::string out = ReadWholeFile(root.OutFile()).value_or("");
  const std::string err = ReadWholeFile(root.ErrFile()).value_or("");
  if (!status || *status != 0) {
    std::fprintf(stderr, "ryxlate check: %s: the library's reader did not finish",
                 file.c_str());
    if (status) std::fprintf(stderr, " (status %d)", *status);
    std::fprintf(stderr, "\n%s", err.c_str());
    return false;
  }
  if (out.find("root=" + root.Base() + "\n") == std::string::npos) {
    std::fprintf(stderr,
                 "ryxlate check: %s: the library did not take its files from the "
                 "private directory %s (it reported: %s)\n",
                 file.c_str(), root.Base().c_str(), out.c_str());
    return false;
  }
  if (lang) {
    ParseLoaderLog(ReadWholeFile(root.LogFile()).value_or(""), file, file, problems);
    if (!err.empty()) std::fputs(err.c_str(), stderr);
  } else {
    ParseReaderMessages(err, placed, file, problems);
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
  PrivateRoot root;
  if (!root.Ok()) {
    std::fprintf(stderr, "ryxlate check: %s\n", root.Error().c_str());
    return kExitUsage;
  }
  std::vector<Problem> problems;
  bool failed = false;
  for (const std::string& file : p.positional) {
    std::string kind = p.as;
    if (kind.empty()) {
      if (EndsWithIgnoringCase(file, ".lang")) kind = "lang";
      if (EndsWithIgnoringCase(file, ".properties")) kind = "properties";
    }
    if (kind.empty()) {
      std::fprintf(stderr,
                   "ryxlate check: %s: neither \".lang\" nor \".properties\"; "
                   "name the kind with --as\n",
                   file.c_str());
      failed = true;
      continue;
    }
    failed = !CheckFile(root, file, kind, problems) || failed;
  }
  PrintProblems(problems, p.json);
  if (failed) return kExitUsage;
  return problems.empty() ? kExitFine : kExitProblems;
}

int RunCheckChild(const Args& args) {
  if (args.size() != 1) return kExitUsage;
  // Tells the parent which root the library's load-time search found.
  const RootSearch search = SearchRoot(SelfPath(), "resources");
  std::printf("root=%s\n", search.found ? search.base.c_str() : "");
  std::fflush(stdout);
  if (CRyXlate* t = CRyXlate::GetBundle(kBundleName, "en")) t->Release();
  return kExitFine;
}

}  // namespace ryxtool
