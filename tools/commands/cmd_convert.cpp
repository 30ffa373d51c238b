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

// Used for the usage errors and the command's entry below. The messages printed with fprintf spell
// the name out and have to be changed along with it.
constexpr char kCommand[] = "convert";

bool HasHighBytes(const std::string& bytes) {
  // The loop variable is unsigned char because plain char may be signed; a byte such as 0xE9 would
  // then be negative and the comparison with 0x80 would fail.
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
  // A pure ASCII file reads the same in both character sets, so it gets no warning. The bytes C3
  // A9 decode as one UTF-8 letter and lead to the finding, while a lone E9 followed by ASCII is no
  // UTF-8 sequence and ends the function here.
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

// Works in stages: options, reading, parsing, converting in memory, writing, and then the
// findings. Output is touched only after the whole input has been parsed and converted, so a
// syntax error in IN leaves an existing OUT as it was.
int RunConvert(const Invocation& call) {
  const std::string* from = call.Value("--from");
  if (from == nullptr)
    return UsageError(kCommand, "needs --from java-properties");
  if (*from != "java-properties") {
    return UsageError(kCommand, "cannot convert from '" + *from +
                                    "' (known: java-properties)");
  }
  // This default stays in place when --encoding is absent; ParseJavaEncoding replaces it
  // otherwise.
  JavaEncoding encoding = JavaEncoding::kIso88591;
  const std::string* named = call.Value("--encoding");
  if (named != nullptr && !ParseJavaEncoding(*named, encoding)) {
    return UsageError(kCommand, "unknown encoding '" + *named +
                                    "' (known: ISO-8859-1, UTF-8)");
  }
  const Args& args = call.Arguments();
  if (args.empty() || args.size() > 2) {
    return UsageError(kCommand, "needs IN and at most one OUT");
  }
  const std::string& in = args[0];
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
  // The hint makes sense only for bytes taken as ISO-8859-1, whether by default or because
  // --encoding said so.
  if (encoding == JavaEncoding::kIso88591) WarnIfUtf8(bytes, in, findings);
  const std::string dialect = ConvertJavaItems(items, in, findings);

  std::string writeError;
  bool written;
  // Two arguments mean that OUT was named; with one, the text goes to standard output. The lock
  // lives in this block alone, so it is released before the findings are printed.
  if (args.size() == 2) {
    // Takes turns with an import into the same directory (one that cannot
    // be opened to lock is written all the same).
    DirectoryLock lock(DirectoryOf(args[1]));
    written = WriteFileAtomically(args[1], dialect, writeError);
  } else {
    written = WriteStandardOutput(dialect, writeError);
  }
  if (!written) {
    std::fprintf(stderr, "ryxlate convert: %s\n", writeError.c_str());
    return kExitUsage;
  }
  // Findings go to standard error because standard output may be carrying the converted text.
  PrintFindings(std::cerr, findings, false);
  // The second argument is the place where the check command passes --strict; here it is fixed to
  // true, so a warning is enough for a status other than success.
  return FindingsExitStatus(findings, true);
}

}  // namespace

// The word after --from is listed here for the help and for completion, and RunConvert compares it
// literally, so a new kind of input has to be added in both.
extern const Command kConvertCommand = {
    kCommand,
    "carry a Java-style \".properties\" file over",
    {"--from java-properties [--encoding ISO-8859-1|UTF-8] IN [OUT]"},
    "Reads IN, a Java-style \".properties\" file (\"=\", \":\" or white\n"
    "space between key and value, \"#\" and \"!\" comments, \\uXXXX and\n"
    "other escapes in keys and values, continued lines), and writes the\n"
    "same keys and texts as a \".properties\" file of this library in\n"
    "UTF-8 to OUT (replaced whole, in one step), or to standard output.\n"
    "Comments and blank lines are carried over.\n",
    {{"--from", "java-properties", "the kind of IN (the one known so far)",
      ValueCompletion::kWords, "java-properties"},
     {"--encoding", "ISO-8859-1|UTF-8",
      "the character set of IN (default ISO-8859-1)", ValueCompletion::kWords,
      "ISO-8859-1 UTF-8"}},
    "What this library's format cannot hold is a warning on standard\n"
    "error: a key with \"=\" or white space at an end, keys that differ\n"
    "only in letter case, a lone surrogate, U+0000. Exit 0 when all was\n"
    "carried over, 1 with warnings, 2 when IN cannot be read or is not\n"
    "a valid file (nothing is written then).\n",
    RunConvert,
    ArgumentCompletion::kFiles};

}  // namespace ryxtool
