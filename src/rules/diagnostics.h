// SPDX-License-Identifier: Apache-2.0
// What the two readers report about a file, and the sink they report it to.
//
// Each diagnostic is a record (file, line, kind, message). The library's
// readers hand every record to a DiagnosticSink; their default sinks write
// the lines hosts have always seen (the ".properties" reader to standard
// error, the ".lang" loader to "translate.log"), and a client such as the
// tool passes its own sink and gets the records themselves:
//
//   class Collect : public ryx::DiagnosticSink {
//    public:
//     void Report(const ryx::Diagnostic& d) override {
//       found.push_back({std::string(d.file), d.line, d.kind});
//     }
//     ...
//   };
#ifndef RYXLATE_RULES_DIAGNOSTICS_H_
#define RYXLATE_RULES_DIAGNOSTICS_H_

#include <string_view>

namespace ryx {

// One kind per message a reader can give. The values and their codes
// (DiagnosticCode) are stable: scripts match on them.
enum class DiagnosticKind {
  // ".properties" files.
  kPropertiesCannotOpen,   // the file cannot be opened
  kPropertiesNotUtf8,      // a line is not UTF-8; read as an empty line
  kPropertiesNoSeparator,  // a line has no "="; skipped
  // ".lang" files.
  kLangIllegalHeader,      // a header line that is no directive
  kLangUnrecognizedText,   // a body line of no known clause
  kLangStrayContinuation,  // an "&" line with no clause to continue
  kLangValueWithoutKey,    // a value or label clause with no key or button
  kLangKeyWithoutValue,    // a key or button that got no value or label
  kLangDifferingCharset,   // a character set other than the one before
};

// The stable code of a kind, such as "properties-no-separator".
std::string_view DiagnosticCode(DiagnosticKind kind);

// The entry a ".lang" reader was collecting when it reported
// kLangValueWithoutKey or kLangKeyWithoutValue; the reader drops it with the
// clause it reports.
struct LangHeldEntry {
  enum class Opened { kNothing, kKey, kButton };
  // The clause that began it; kNothing when the reader held no entry.
  Opened by = Opened::kNothing;
  unsigned long line = 0;  // the line of that clause
  bool complete = false;   // its Value or Label had been read
  // kLangKeyWithoutValue: the end of the file, not a new entry, ended it.
  bool atEnd = false;
};

// One diagnostic. The views are valid during the Report call only.
struct Diagnostic {
  // The file as the reader names it: the path given to the ".properties"
  // reader, the display name given to the ".lang" loader.
  std::string_view file;
  // The line the diagnostic is about, from 1; 0 when it is about the file.
  unsigned long line = 0;
  DiagnosticKind kind;
  // The reader's message. For ".properties" files the text after the file
  // and line ("does not contain '='. Skipped"), or the whole text when there
  // is no line ("cannot open file: " and the path); for ".lang" files the
  // whole log line, which names the file and line itself.
  std::string_view message;
  // The two ".lang" diagnostics of entries: what the reader held and drops.
  LangHeldEntry held{};
};

// Receives the diagnostics of a read. A reader calls Report from the thread
// that reads, once per diagnostic, in file order. Report must not throw
// anything but std::bad_alloc.
class DiagnosticSink {
 public:
  virtual ~DiagnosticSink() = default;
  virtual void Report(const Diagnostic& diagnostic) = 0;
};

// The texts of the messages, as the readers write them.
namespace text {
// ".properties": "<path>:<line> " and the text; "cannot open file: <path>".
inline constexpr std::string_view kCannotOpen = "cannot open file: ";
inline constexpr std::string_view kNotUtf8 =
    "contains non-UTF-8 character(s). Skipped";
inline constexpr std::string_view kNoSeparator =
    "does not contain '='. Skipped";
// ".lang": the text, "<name> at line #<n>: <the line>".
inline constexpr std::string_view kIllegalHeader =
    "Illegal Header Directive in ";
inline constexpr std::string_view kUnrecognizedText = "Unrecognized text in ";
inline constexpr std::string_view kStrayContinuation =
    "Unrecognized continuation text in ";
inline constexpr std::string_view kValueWithoutKey =
    "VALUE found without a KEY in ";
inline constexpr std::string_view kKeyWithoutValue =
    "Two KEY clauses without intervening VALUE in ";
inline constexpr std::string_view kAtLine = " at line #";
inline constexpr std::string_view kLineSeparator = ": ";
// ".lang": "<name>" and the text.
inline constexpr std::string_view kDifferingCharset =
    " contains a differing value for CHARSET from default language";
}  // namespace text

}  // namespace ryx

#endif  // RYXLATE_RULES_DIAGNOSTICS_H_
