// SPDX-License-Identifier: Apache-2.0
#include "gate/file_checks.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <optional>

#include "gate/reports.h"
#include "rules/ascii_case.h"
#include "rules/diagnostics.h"
#include "rules/lang_reading.h"
#include "rules/properties_reading.h"
#include "rules/utf8.h"
#include "ryi18n.h"

namespace ryxtool {

namespace {

// The longest excerpt of a text quoted in a message, in bytes.
constexpr std::size_t kExcerptBytes = 80;

// Quotes at most kExcerptBytes bytes of `text`. A longer text is cut and gets "..." before the
// closing quote, so PrintFindings, which looks for the whole key in quotes, does not find a
// shortened key in the message and names it in front.
std::string Quoted(std::string_view text) {
  std::string out = "'";
  if (text.size() <= kExcerptBytes) {
    out.append(text);
  } else {
    std::size_t cut = kExcerptBytes;
    // Steps back over UTF-8 continuation bytes so that the cut never splits a character: with a
    // three-byte character at bytes 79 to 81, text[80] is a continuation byte and the cut moves to
    // 79, leaving the whole character out. text[cut] exists, since the text is longer than the
    // limit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;
    out.append(text.substr(0, cut));
    out += "...";
  }
  return out + "'";
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
         (c >= 'A' && c <= 'F');
}

// One warning per later definition of a key or button of `contents`,
// naming the line that wins.
void ReportDuplicates(const std::string& file, const FileContents& contents,
                      std::vector<Finding>& findings) {
  for (const FileEntry& e : contents.Entries()) {
    const char* what = e.kind == EntryKind::kButton ? "button" : "key";
    for (std::size_t i = 1; i < e.lines.size(); ++i) {
      findings.push_back({file, e.lines[i], Severity::kWarning, "duplicate-key",
                          std::string(what) + " " + Quoted(e.key) +
                              " is defined again (first at line " +
                              std::to_string(e.FirstLine()) +
                              "); the entry at line " +
                              std::to_string(e.WinningLine()) + " wins",
                          e.key});
    }
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

// A "ryxlate:" comment (its marker, "#", ";" or "//", skipped), split as
// "ryxlate: NAME=VALUE" with the blanks around each part dropped. `text` is
// all after "ryxlate:", its end trimmed; `name` is empty when no "=" follows
// a name.
struct DirectiveText {
  std::string_view text;
  std::string_view name;
  std::string_view value;
};

// Returns nullopt for an ordinary comment, which callers pass over without a word. The views point
// into `comment` and live no longer than its text. " ryxlate: typed-form = insert-variable" gives
// the name "typed-form" and the value "insert-variable".
std::optional<DirectiveText> ReadDirective(std::string_view comment) {
  constexpr std::string_view kPrefix = "ryxlate:";
  const auto front = [](std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
      t.remove_prefix(1);
    return t;
  };
  // Drops a carriage return too, so that a file with CRLF line ends does not get one at the end of
  // its last code or form.
  const auto back = [](std::string_view t) {
    while (!t.empty() &&
           (t.back() == ' ' || t.back() == '\t' || t.back() == '\r'))
      t.remove_suffix(1);
    return t;
  };
  comment = front(comment);
  // The prefix must come first after the blanks and in this exact case; a comment that mentions it
  // further on is an ordinary one.
  if (comment.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  DirectiveText d;
  d.text = back(comment.substr(kPrefix.size()));
  const std::string_view rest = front(d.text);
  // Splits at the first "="; a later one stays in the value.
  const std::size_t equals = rest.find('=');
  if (equals != std::string_view::npos) {
    d.name = back(rest.substr(0, equals));
    d.value = front(rest.substr(equals + 1));
  }
  return d;
}

// The directives of one comment: a typed form, or codes switched off or on.
// A "ryxlate:" comment of another directive, or one switching a code the
// gate does not have, is reported: a misspelt one would otherwise leave its
// findings in without a word.
void NoteDirectives(std::string_view comment, unsigned long line,
                    const std::string& file, FileCheck& check,
                    std::vector<Finding>& findings) {
  const std::optional<DirectiveText> d = ReadDirective(comment);
  if (!d) return;
  const auto unknown = [&](const std::string& what) {
    findings.push_back({file, line, Severity::kWarning, "directive-unknown",
                        what + "; ignored", ""});
  };
  if (d->name == "enable" || d->name == "disable") {
    const bool enabled = d->name == "enable";
    for (const std::string& code : SplitCodes(d->value)) {
      // Each code of the list is judged by itself: an unknown one is reported, and the known ones
      // beside it still take effect.
      if (IsGateCode(code)) {
        // Appended as the reader meets the comments, which gives the file order that
        // CodeChoice::Reported relies on to let the last switch win.
        check.codeSwitches.push_back({line, code, enabled});
      } else {
        unknown(std::string(d->name) + " names " + Quoted(code) +
                ", which is no code of the gate");
      }
    }
    return;
  }
  // A directive without "=" has an empty name and is reported here as well.
  if (d->name != "typed-form") {
    unknown(Quoted("ryxlate:" + std::string(d->text)) +
            " is no directive (enable=, disable= or typed-form=)");
    return;
  }
  const std::string value(d->value);
  TypedFormMark mark{line, TypedForm::kUnknown};
  // A form that cannot be read adds no mark, so the form set by an earlier comment stays in force
  // for the entries that follow.
  if (!ParseTypedForm(value, mark.form)) {
    findings.push_back(
        {file, line, Severity::kWarning, "typed-form-unknown",
         "typed-form " + Quoted(value) +
             " is neither insert-variable nor insert-variable-va; ignored",
         ""});
    return;
  }
  check.typedForms.push_back(mark);
}

// Diagnostics of a reader, as errors with the reader's text and the code of
// its kind.
class ErrorSink final : public ryx::DiagnosticSink {
 public:
  // Keeps references only: the file name and the findings must outlive the sink. The checker of
  // the same file appends to the same vector, so errors and warnings stand in the order they were
  // met until SortByLine runs.
  ErrorSink(const std::string& file, std::vector<Finding>& findings)
      : m_File(file), m_Findings(findings) {}

  void Report(const ryx::Diagnostic& d) override {
    // A file that cannot be opened gives no finding here; CheckPropertiesFile turns the flag into
    // FileCheck::read being false.
    if (d.kind == ryx::DiagnosticKind::kPropertiesCannotOpen) {
      cannotOpen = true;
      return;
    }
    m_Findings.push_back({m_File, d.line, Severity::kError,
                          std::string(ryx::DiagnosticCode(d.kind)),
                          std::string(d.message), ""});
  }

  bool cannotOpen = false;

 private:
  const std::string& m_File;
  std::vector<Finding>& m_Findings;
};

// Sorts only the findings from index `from` on, so those of files checked earlier keep their
// places. The sort has to be stable: findings of one line stay in the order they were added, which
// keeps a LangChecker note behind the error it explains.
void SortByLine(std::vector<Finding>& findings, std::size_t from) {
  std::stable_sort(
      findings.begin() + static_cast<long>(from), findings.end(),
      [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

// Adds the warnings to the visitor that gathers the file's contents. BeginEntry resets the state
// of the entry, the hooks called while the value is read record or report what they see, and
// EndEntry judges the finished value. An override that left out the call to the base class would
// keep the entry from being gathered as usual.
class PropertiesChecker final : public PropertiesContentsVisitor {
 public:
  PropertiesChecker(const std::string& file, FileCheck& check,
                    std::vector<Finding>& findings)
      : PropertiesContentsVisitor(check.contents),
        m_File(file),
        m_Check(check),
        m_Findings(findings) {}

  std::string& BeginEntry(const char* key, unsigned long line) override {
    PropertiesContentsVisitor::BeginEntry(key, line);
    m_Line = line;
    // Without this reset, an offset from an earlier entry would be tested against this entry's
    // value.
    m_Escape = std::string::npos;
    for (const char* code : KeyOnlyCodes(m_Key)) {
      // Compares the text of the code, not the address of the constant.
      if (std::string_view(code) == kBangComment) {
        Warn(line, code,
             "key " + Quoted(m_Key) +
                 " starts with '!', which begins no comment here; use '#'");
      } else {
        Warn(line, code,
             "key " + Quoted(m_Key) +
                 " holds ':' or white space: only '=' separates a key from "
                 "its value here");
      }
    }
    return m_Value;
  }

  void LiteralEscape(char escaped, std::size_t offset,
                     unsigned long line) override {
    // Only the first "u" escape of an entry is remembered, so an entry gets at most one warning.
    // Whether four hex digits follow is left to EndEntry, which has the whole value.
    if (escaped == 'u' && m_Escape == std::string::npos) {
      m_Escape = offset;
      m_EscapeLine = line;
    }
  }

  void Continued(const char* text, unsigned long line) override {
    // Such a line belongs to the value, so a "ryxlate:" directive in it is not passed to
    // NoteDirectives and switches nothing.
    if (text[0] == '#') {
      Warn(line, "comment-in-value",
           Quoted(text) + " continues the value of " + Quoted(m_Key) +
               "; it is no comment");
    }
  }

  void Comment(const char* text, unsigned long line) override {
    // Skips the one-byte marker; ReadDirective expects the text after it.
    NoteDirectives(text + 1, line, m_File, m_Check, m_Findings);
  }

  void EndEntry(const ryx::PropertiesEntryEnd& facts) override {
    // m_Escape is the index of the "u" itself. With the "u" at 3, the digits are at 4 to 7 and the
    // value needs at least 8 bytes; the size is tested first so that the iterators stay within the
    // value.
    if (m_Escape != std::string::npos && m_Value.size() >= m_Escape + 5 &&
        std::all_of(m_Value.begin() + static_cast<long>(m_Escape) + 1,
                    m_Value.begin() + static_cast<long>(m_Escape) + 5,
                    IsHexDigit)) {
      Warn(m_EscapeLine, "unicode-escape",
           "\\u escapes are not read here; the host gets " + Quoted(m_Value));
    }
    if (m_Value.empty())
      Warn(m_Line, "empty-value",
           "key " + Quoted(m_Key) + " has an empty value");
    // A value ending in white space can only keep it this way: a
    // backslash after it and an empty line.
    const bool keepsWhiteSpace = facts.end == ryx::ValueEnd::kEmptyLine &&
                                 !m_Value.empty() && IsBlank(m_Value.back());
    // Besides an ordinary line end, only an empty line after trailing white space is accepted. A
    // value that ends in white space but is ended by the end of the file still gets the warning,
    // placed at the entry's last line with its first line in the text.
    if (facts.end != ryx::ValueEnd::kLine && !keepsWhiteSpace) {
      Warn(
          facts.lastLine, "continuation-ended",
          "the value of " + Quoted(m_Key) + " (line " +
              std::to_string(facts.firstLine) +
              ") ends in a backslash but is ended by " +
              (facts.end == ryx::ValueEnd::kEmptyLine ? "an empty line"
                                                      : "the end of the file"));
    }
    PropertiesContentsVisitor::EndEntry(facts);
  }

 private:
  // Attaches the key of the current entry, so it is meant for use between BeginEntry and EndEntry.
  void Warn(unsigned long line, const char* code, std::string message) {
    m_Findings.push_back(
        {m_File, line, Severity::kWarning, code, std::move(message), m_Key});
  }

  const std::string& m_File;
  FileCheck& m_Check;
  std::vector<Finding>& m_Findings;
  unsigned long m_Line = 0;
  // Offset in m_Value of the first "u" escape, npos while there is none.
  std::size_t m_Escape = std::string::npos;
  unsigned long m_EscapeLine = 0;
};

// The checks of a ".lang" file. Its reader reports to it too, so that a
// message about a dropped entry gets a note on what was dropped, from what
// the reader tells it held.
class LangChecker final : public LangContentsVisitor,
                          public ryx::DiagnosticSink {
 public:
  LangChecker(const std::string& file, FileCheck& check,
              std::vector<Finding>& findings, ErrorSink& errors)
      : LangContentsVisitor(check.contents),
        m_File(file),
        m_Check(check),
        m_Findings(findings),
        m_Errors(errors) {}

  void Line(std::string_view text, int64_t line, bool cut) override {
    const auto number = static_cast<unsigned long>(line);
    // A cut line is not tested for UTF-8, since the cut may fall inside a character. Other lines
    // that fail the test are only noted: whether that matters depends on the character set, which
    // Finish looks up once the whole file is read.
    if (cut) {
      Warn(number, "line-cut",
           "the line is longer than " + std::to_string(ryx::kLangLineSize - 1) +
               " bytes; the rest of it is dropped");
    } else if (!ryx::IsUtf8(text.data(), text.size())) {
      m_NotUtf8.push_back(number);
    }
  }
  void Comment(const char* text, int64_t line) override {
    // "//" takes two bytes, the other markers one.
    const std::size_t marker = text[0] == '/' ? 2 : 1;
    NoteDirectives(text + marker, static_cast<unsigned long>(line), m_File,
                   m_Check, m_Findings);
  }
  void Clause(ryx::LangClause clause, int64_t) override { m_Clause = clause; }
  void IgnoredDirection(const char* text, int64_t line) override {
    Warn(static_cast<unsigned long>(line), "unknown-direction",
         "Direction " + Quoted(text) +
             " is neither LTR nor RTL (in capitals); it is ignored");
  }

  // The error goes out at once through m_Errors, while Explain puts its note aside in m_Notes.
  void Report(const ryx::Diagnostic& d) override {
    m_Errors.Report(d);
    Explain(d);
  }

  // To be called once, after the reader is done and before SortByLine: the duplicates and the
  // character set need the complete contents.
  void Finish() {
    ReportDuplicates(m_File, m_Contents, m_Findings);
    const std::string& charset = m_Contents.charset;
    // With any other character set named, the lines in m_NotUtf8 are no fault and are passed over.
    if (charset.empty() || ryx::AsciiEquals(charset, "UTF-8") ||
        ryx::AsciiEquals(charset, "UTF8")) {
      for (unsigned long line : m_NotUtf8) {
        Warn(line, "invalid-utf8",
             charset.empty()
                 ? "the line is not UTF-8 (the file names no character set, so "
                   "UTF-8 is meant)"
                 : "the line is not UTF-8, the file's character set " +
                       Quoted(charset));
      }
    }
    // Added last, so that the stable sort by line puts each note after the error of the same line.
    m_Findings.insert(m_Findings.end(), m_Notes.begin(), m_Notes.end());
  }

 private:
  using Held = ryx::LangHeldEntry;

  void Warn(unsigned long line, const char* code, std::string message) {
    m_Findings.push_back(
        {m_File, line, Severity::kWarning, code, std::move(message), ""});
  }
  // The note takes the line and the code of its error. Disabling "all" drops the note but keeps
  // the error, because CodeChoice never drops errors.
  void Note(const ryx::Diagnostic& d, std::string message) {
    m_Notes.push_back({m_File, d.line, Severity::kNote,
                       std::string(ryx::DiagnosticCode(d.kind)),
                       std::move(message), ""});
  }

  // A note after a reader message that names the wrong clauses.
  void Explain(const ryx::Diagnostic& d) {
    const Held& held = d.held;
    const bool button = held.by == Held::Opened::kButton;
    const std::string heldLine = std::to_string(held.line);
    if (d.kind == ryx::DiagnosticKind::kLangValueWithoutKey) {
      // The reader names the clause of the line just read.
      const bool label = m_Clause == ryx::LangClause::kLabel;
      if (held.by != Held::Opened::kNothing && !held.complete) {
        Note(d, std::string(label ? "a Label belongs to a Button, but the Key "
                                    "at line "
                                  : "a Value belongs to a Key, but the Button "
                                    "at line ") +
                    heldLine + " comes before it; both are dropped");
      } else if (held.by != Held::Opened::kNothing) {
        // The held entry was already complete, yet it is lost together with the stray clause,
        // which the note has to say.
        Note(d, std::string(label ? "this Label follows no Button"
                                  : "this Value follows no Key") +
                    "; it is dropped, and with it the complete entry of the " +
                    (button ? "Button" : "Key") + " at line " + heldLine);
      } else if (label) {
        // With nothing held, only a Label needs a note; for a Value the reader's message stands
        // alone.
        Note(d, "this Label follows no Button; it is dropped");
      }
    } else if (d.kind == ryx::DiagnosticKind::kLangKeyWithoutValue &&
               held.by != Held::Opened::kNothing && (button || held.atEnd)) {
      // A Button without its Label is explained wherever it occurs, a Key without its Value only
      // at the end of the file.
      Note(d, std::string(
                  button ? "the Button at line " + heldLine + " got no Label"
                         : "the Key at line " + heldLine + " got no Value") +
                  (held.atEnd ? " before the end of the file" : "") +
                  "; it is dropped");
    }
  }

  const std::string& m_File;
  FileCheck& m_Check;
  std::vector<Finding>& m_Findings;
  ErrorSink& m_Errors;
  std::vector<unsigned long> m_NotUtf8;
  // Set by the Clause hook and read by Explain to tell a stray Label from a stray Value.
  ryx::LangClause m_Clause = ryx::LangClause::kKey;  // of the line read last
  std::vector<Finding> m_Notes;  // added after the other findings
};

}  // namespace

FileCheck CheckPropertiesFile(const std::string& path,
                              std::vector<Finding>& findings) {
  FileCheck check;
  // Marks where this file's findings begin, for SortByLine.
  const std::size_t first = findings.size();
  ErrorSink errors(path, findings);
  PropertiesChecker checker(path, check, findings);
  // Both conditions count: the reader must succeed and the sink must not have been told that the
  // file could not be opened.
  check.read = ryx::ReadPropertiesFile(path.c_str(), checker, errors) &&
               !errors.cannotOpen;
  // Needs every entry of the file, so it runs after the reading; the sort then moves these
  // warnings to their lines.
  ReportDuplicates(path, check.contents, findings);
  SortByLine(findings, first);
  return check;
}

FileCheck CheckLangFile(const std::string& path,
                        std::vector<Finding>& findings) {
  FileCheck check;
  std::ifstream in;
  RyIfstreamOpen(in, path.c_str(), std::ios_base::in);
  // Returns with `read` false and no finding, leaving it to the caller to report the file.
  if (in.fail() || in.bad()) return check;
  check.read = true;
  const std::size_t first = findings.size();
  ErrorSink errors(path, findings);
  LangChecker checker(path, check, findings, errors);
  ryx::LangReader reader(path.c_str(), checker);
  // The checker serves both as the visitor given to the reader and as the sink for its
  // diagnostics, which is how Explain can combine the two.
  reader.Read(in, checker);
  checker.Finish();
  SortByLine(findings, first);
  return check;
}

std::vector<const char*> KeyOnlyCodes(std::string_view key) {
  // A key can get both codes: "!a b" gives bang-comment, then separator-in-key. The pointers refer
  // to constants and stay valid for the whole run.
  std::vector<const char*> codes;
  if (!key.empty() && key.front() == '!') codes.push_back(kBangComment);
  if (key.find_first_of(": \t\f") != std::string_view::npos)
    codes.push_back(kSeparatorInKey);
  return codes;
}

std::vector<std::string> SplitCodes(std::string_view list) {
  std::vector<std::string> codes;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view code = list.substr(0, comma);
    while (!code.empty() && IsBlank(code.front())) code.remove_prefix(1);
    while (!code.empty() && IsBlank(code.back())) code.remove_suffix(1);
    if (!code.empty()) codes.emplace_back(code);
    // Has to leave the loop here: npos + 1 is 0, so the next line would remove nothing and the
    // loop would not end.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return codes;
}

bool CodeChoice::Reported(const Finding& finding,
                          const std::map<std::string, FileCheck>& files) const {
  if (finding.severity == Severity::kError) return true;
  // Tested before the disabled codes, so enabling "all" on the command line overrides even a code
  // disabled there by name.
  if (enabled.count(finding.code) != 0 || enabled.count("all") != 0)
    return true;
  if (disabled.count(finding.code) != 0 || disabled.count("all") != 0)
    return false;
  const auto file = files.find(finding.file);
  if (file == files.end()) return true;
  // A finding without a line counts as standing after every switch of the file.
  const unsigned long line = finding.line == 0 ? ULONG_MAX : finding.line;
  bool on = true;
  for (const CodeSwitch& s : file->second.codeSwitches) {
    if (s.line < line && (s.code == finding.code || s.code == "all"))
      on = s.enabled;
  }
  return on;
}

void CodeChoice::Apply(std::vector<Finding>& findings,
                       const std::map<std::string, FileCheck>& files) const {
  findings.erase(
      std::remove_if(findings.begin(), findings.end(),
                     [&](const Finding& f) { return !Reported(f, files); }),
      findings.end());
}

TypedForm TypedFormAt(const std::vector<TypedFormMark>& marks,
                      unsigned long line) {
  TypedForm form = TypedForm::kUnknown;
  for (const TypedFormMark& m : marks) {
    if (m.line < line) form = m.form;
  }
  return form;
}

}  // namespace ryxtool
