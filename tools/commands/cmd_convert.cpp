// SPDX-License-Identifier: Apache-2.0
// ryxlate convert: a Java-style ".properties" file carried over into this
// library's dialect.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "cli/commands.h"
#include "exchange/atomic_file.h"
#include "exchange/java_import.h"
#include "exchange/java_properties.h"
#include "exchange/text_encoding.h"
#include "gate/findings.h"

namespace ryxtool {

namespace {

constexpr char kCommand[] = "convert";

bool HasHighBytes(const std::string& bytes) {
  for (unsigned char c : bytes) {
    if (c >= 0x80) return true;
  }
  return false;
}

// Read as ISO-8859-1, a file whose bytes above 0x7F all form UTF-8
// sequences is most likely UTF-8, and its texts would come out garbled.
void WarnIfUtf8(const std::string& bytes, const std::string& file,
                std::vector<Finding>& findings) {
  std::u32string ignored;
  std::size_t badOffset = 0;
  if (!HasHighBytes(bytes) || !DecodeText(bytes, "UTF-8", ignored, badOffset))
    return;
  Finding finding;
  finding.file = file;
  finding.code = "maybe-utf8";
  finding.message =
      "read as ISO-8859-1, but its bytes above 0x7F form UTF-8; if the file is "
      "UTF-8, "
      "convert it with --encoding UTF-8";
  findings.push_back(std::move(finding));
}

}  // namespace

int RunConvert(const Args& args) {
  const ParsedArgs p = ParseArgs(args, {"--from", "--encoding"});
  if (!p.error.empty()) return UsageError(kCommand, p.error);
  if (p.help) {
    std::fputs(HelpText(kCommand), stdout);
    return kExitFine;
  }
  const auto from = p.values.find("--from");
  if (from == p.values.end())
    return UsageError(kCommand, "needs --from java-properties");
  if (from->second != "java-properties") {
    return UsageError(kCommand, "cannot convert from '" + from->second +
                                    "' (known: java-properties)");
  }
  JavaEncoding encoding = JavaEncoding::kIso88591;
  const auto named = p.values.find("--encoding");
  if (named != p.values.end() && !ParseJavaEncoding(named->second, encoding)) {
    return UsageError(kCommand, "unknown encoding '" + named->second +
                                    "' (known: ISO-8859-1, UTF-8)");
  }
  if (p.positional.empty() || p.positional.size() > 2) {
    return UsageError(kCommand, "needs IN and at most one OUT");
  }
  const std::string& in = p.positional[0];
  std::string bytes;
  std::string reason;
  if (!ReadWholeFile(in, bytes, reason)) {
    std::fprintf(stderr, "ryxlate convert: cannot read %s: %s\n", in.c_str(),
                 reason.c_str());
    return kExitUsage;
  }
  std::vector<JavaItem> items;
  JavaReadError error;
  if (!ReadJavaProperties(bytes, encoding, items, error)) {
    std::fprintf(stderr, "ryxlate convert: %s:%lu: %s; nothing written\n",
                 in.c_str(), error.line, error.message.c_str());
    return kExitUsage;
  }
  std::vector<Finding> findings;
  if (encoding == JavaEncoding::kIso88591) WarnIfUtf8(bytes, in, findings);
  const std::string dialect = ConvertJavaItems(items, in, findings);

  std::string writeError;
  bool written;
  if (p.positional.size() == 2) {
    // Takes turns with an import into the same directory (one that cannot
    // be opened to lock is written all the same).
    const std::string& out = p.positional[1];
    const std::size_t slash = out.rfind('/');
    DirectoryLock lock(slash == std::string::npos ? "."
                       : slash == 0               ? "/"
                                                  : out.substr(0, slash));
    written = WriteFileAtomically(out, dialect, writeError);
  } else {
    written = WriteStandardOutput(dialect, writeError);
  }
  if (!written) {
    std::fprintf(stderr, "ryxlate convert: %s\n", writeError.c_str());
    return kExitUsage;
  }
  PrintFindings(std::cerr, findings, false);
  return FindingsExitStatus(findings, true);
}

}  // namespace ryxtool
