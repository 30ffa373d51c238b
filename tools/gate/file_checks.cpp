// SPDX-License-Identifier: Apache-2.0
#include "gate/file_checks.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <unordered_map>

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

std::string Quoted(std::string_view text) {
  std::string out = "'";
  if (text.size() <= kExcerptBytes) {
    out.append(text);
  } else {
    std::size_t cut = kExcerptBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;
    out.append(text.substr(0, cut));
    out += "...";
  }
  return out + "'";
}

std::string Folded(std::string_view key) {
  std::string folded(key);
  for (char& c : folded)
    c = static_cast<char>(ryx::AsciiLower(static_cast<unsigned char>(c)));
  return folded;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
         (c >= 'A' && c <= 'F');
}

// The keys of one file, for duplicate-key: per key ignoring ASCII case, the
// lines that define it.
class KeyLines {
 public:
  void Add(const std::string& key, unsigned long line) {
    auto [it, added] = m_Lines.try_emplace(Folded(key));
    if (added) m_Order.push_back({key, &it->second});
    it->second.push_back(line);
  }

  // One warning per later definition of a key, naming the line that wins.
  void Report(const std::string& file, const char* what,
              std::vector<Finding>& findings) const {
    for (const auto& [key, lines] : m_Order) {
      for (std::size_t i = 1; i < lines->size(); ++i) {
        findings.push_back(
            {file, (*lines)[i], Severity::kWarning, "duplicate-key",
             std::string(what) + " " + Quoted(key) +
                 " is defined again (first at line " +
                 std::to_string(lines->front()) + "); the entry at line " +
                 std::to_string(lines->back()) + " wins",
             key});
      }
    }
  }

 private:
  std::unordered_map<std::string, std::vector<unsigned long>> m_Lines;
  std::vector<std::pair<std::string, const std::vector<unsigned long>*>>
      m_Order;
};

// Reads "ryxlate: NAME=VALUE" from a comment whose marker ("#", ";" or
// "//") has been skipped; false when the comment is no such directive.
bool Directive(std::string_view comment, std::string_view name,
               std::string& value) {
  constexpr std::string_view kPrefix = "ryxlate:";
  const auto skipBlanks = [&comment] {
    while (!comment.empty() &&
           (comment.front() == ' ' || comment.front() == '\t')) {
      comment.remove_prefix(1);
    }
  };
  skipBlanks();
  if (comment.substr(0, kPrefix.size()) != kPrefix) return false;
  comment.remove_prefix(kPrefix.size());
  skipBlanks();
  if (comment.substr(0, name.size()) != name) return false;
  comment.remove_prefix(name.size());
  skipBlanks();
  if (comment.empty() || comment.front() != '=') return false;
  comment.remove_prefix(1);
  skipBlanks();
  while (!comment.empty() && (comment.back() == ' ' || comment.back() == '\t' ||
                              comment.back() == '\r')) {
    comment.remove_suffix(1);
  }
  value = std::string(comment);
  return true;
}

// The directives of one comment: a typed form, or codes switched off or on.
void NoteDirectives(std::string_view comment, unsigned long line,
                    const std::string& file, FileCheck& check,
                    std::vector<Finding>& findings) {
  std::string value;
  for (const bool enabled : {false, true}) {
    if (!Directive(comment, enabled ? "enable" : "disable", value)) continue;
    for (const std::string& code : SplitCodes(value))
      check.codeSwitches.push_back({line, code, enabled});
    return;
  }
  if (!Directive(comment, "typed-form", value)) return;
  TypedFormMark mark{line, TypedForm::kUnknown};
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

// Diagnostics of a reader, as errors with the reader's text and the code of
// its kind.
class ErrorSink final : public ryx::DiagnosticSink {
 public:
  ErrorSink(const std::string& file, std::vector<Finding>& findings)
      : m_File(file), m_Findings(findings) {}

  void Report(const ryx::Diagnostic& d) override {
    if (d.kind == ryx::DiagnosticKind::kPropertiesCannotOpen) {
      cannotOpen = true;
      return;
    }
    m_Findings.push_back({m_File, d.line, Severity::kError,
                          std::string(ryx::DiagnosticCode(d.kind)),
                          std::string(d.message), ""});
    reported.push_back({d.line, d.kind});
  }

  bool cannotOpen = false;
  std::vector<std::pair<unsigned long, ryx::DiagnosticKind>> reported;

 private:
  const std::string& m_File;
  std::vector<Finding>& m_Findings;
};

void SortByLine(std::vector<Finding>& findings, std::size_t from) {
  std::stable_sort(
      findings.begin() + static_cast<long>(from), findings.end(),
      [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

class PropertiesChecker final : public ryx::PropertiesVisitor {
 public:
  PropertiesChecker(const std::string& file, FileCheck& check,
                    std::vector<Finding>& findings)
      : m_File(file), m_Check(check), m_Findings(findings) {}

  std::string& BeginEntry(const char* key, unsigned long line) override {
    m_Key = key;
    m_Line = line;
    m_Escape = std::string::npos;
    m_Keys.Add(m_Key, line);
    for (const char* code : KeyOnlyCodes(m_Key)) {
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
    if (escaped == 'u' && m_Escape == std::string::npos) {
      m_Escape = offset;
      m_EscapeLine = line;
    }
  }

  void Continued(const char* text, unsigned long line) override {
    if (text[0] == '#') {
      Warn(line, "comment-in-value",
           Quoted(text) + " continues the value of " + Quoted(m_Key) +
               "; it is no comment");
    }
  }

  void Comment(const char* text, unsigned long line) override {
    NoteDirectives(text + 1, line, m_File, m_Check, m_Findings);
  }

  void EndEntry(const ryx::PropertiesEntryEnd& facts) override {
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
    if (facts.end != ryx::ValueEnd::kLine && !keepsWhiteSpace) {
      Warn(
          facts.lastLine, "continuation-ended",
          "the value of " + Quoted(m_Key) + " (line " +
              std::to_string(facts.firstLine) +
              ") ends in a backslash but is ended by " +
              (facts.end == ryx::ValueEnd::kEmptyLine ? "an empty line"
                                                      : "the end of the file"));
    }
  }

  void Finish() { m_Keys.Report(m_File, "key", m_Findings); }

 private:
  void Warn(unsigned long line, const char* code, std::string message) {
    m_Findings.push_back(
        {m_File, line, Severity::kWarning, code, std::move(message), m_Key});
  }

  const std::string& m_File;
  FileCheck& m_Check;
  std::vector<Finding>& m_Findings;
  KeyLines m_Keys;
  std::string m_Key;
  std::string m_Value;
  unsigned long m_Line = 0;
  std::size_t m_Escape = std::string::npos;
  unsigned long m_EscapeLine = 0;
};

class LangChecker final : public ryx::LangVisitor {
 public:
  LangChecker(const std::string& file, FileCheck& check,
              std::vector<Finding>& findings)
      : m_File(file), m_Check(check), m_Findings(findings) {}

  void Directive(ryx::LangDirective directive, const char* text) override {
    if (directive == ryx::LangDirective::kCharset) m_Charset = text;
  }
  void Directory(std::string_view, const char*) override {}
  void Text(std::string& key, const std::string&,
            const ryx::LangEntryFacts& facts) override {
    m_Texts.Add(key, static_cast<unsigned long>(facts.firstLine));
  }
  void Button(std::string& name, const std::string&,
              const ryx::LangEntryFacts& facts) override {
    m_Buttons.Add(name, static_cast<unsigned long>(facts.firstLine));
  }

  void Line(std::string_view text, int64_t line, bool cut) override {
    const auto number = static_cast<unsigned long>(line);
    if (cut) {
      Warn(number, "line-cut",
           "the line is longer than " + std::to_string(ryx::kLangLineSize - 1) +
               " bytes; the rest of it is dropped");
    } else if (!ryx::IsUtf8(text.data(), text.size())) {
      m_NotUtf8.push_back(number);
    }
  }
  void Comment(const char* text, int64_t line) override {
    const std::size_t marker = text[0] == '/' ? 2 : 1;
    NoteDirectives(text + marker, static_cast<unsigned long>(line), m_File,
                   m_Check, m_Findings);
  }
  void Clause(ryx::LangClause clause, int64_t line) override {
    m_Clauses.push_back({static_cast<unsigned long>(line), clause});
  }
  void IgnoredDirection(const char* text, int64_t line) override {
    Warn(static_cast<unsigned long>(line), "unknown-direction",
         "Direction " + Quoted(text) +
             " is neither LTR nor RTL (in capitals); it is ignored");
  }

  void Finish(const ErrorSink& errors) {
    m_Texts.Report(m_File, "key", m_Findings);
    m_Buttons.Report(m_File, "button", m_Findings);
    if (m_Charset.empty() || ryx::AsciiEquals(m_Charset, "UTF-8") ||
        ryx::AsciiEquals(m_Charset, "UTF8")) {
      for (unsigned long line : m_NotUtf8) {
        Warn(line, "invalid-utf8",
             m_Charset.empty()
                 ? "the line is not UTF-8 (the file names no character set, so "
                   "UTF-8 is meant)"
                 : "the line is not UTF-8, the file's character set " +
                       Quoted(m_Charset));
      }
    }
    for (const auto& [line, kind] : errors.reported) {
      if (kind == ryx::DiagnosticKind::kLangValueWithoutKey)
        m_DroppedValues.push_back(line);
    }
    for (const auto& [line, kind] : errors.reported) Explain(line, kind);
  }

 private:
  using Clauses = std::vector<std::pair<unsigned long, ryx::LangClause>>;

  void Warn(unsigned long line, const char* code, std::string message) {
    m_Findings.push_back(
        {m_File, line, Severity::kWarning, code, std::move(message), ""});
  }
  void Note(unsigned long line, ryx::DiagnosticKind kind, std::string message) {
    m_Findings.push_back({m_File, line, Severity::kNote,
                          std::string(ryx::DiagnosticCode(kind)),
                          std::move(message), ""});
  }

  // The clause read at `line`, if any.
  const ryx::LangClause* ClauseAt(unsigned long line) const {
    for (const auto& [at, clause] : m_Clauses) {
      if (at == line) return &clause;
    }
    return nullptr;
  }

  // The "Key" or "Button" clause before `line` that no value or label
  // followed, if any.
  const Clauses::value_type* PendingBefore(unsigned long line) const {
    for (auto it = m_Clauses.rbegin(); it != m_Clauses.rend(); ++it) {
      if (it->first >= line || it->second == ryx::LangClause::kContinuation)
        continue;
      if (it->second == ryx::LangClause::kKey ||
          it->second == ryx::LangClause::kButton)
        return &*it;
      return nullptr;
    }
    return nullptr;
  }

  // The "Key" or "Button" clause of the complete entry that was still being
  // collected at `line`, if any: a Value or Label clause without its Key or
  // Button makes the reader drop that entry too.
  const Clauses::value_type* CompleteBefore(unsigned long line) const {
    const Clauses::value_type* last = nullptr;
    for (auto it = m_Clauses.rbegin(); it != m_Clauses.rend(); ++it) {
      if (it->first >= line || it->second == ryx::LangClause::kContinuation)
        continue;
      if (last == nullptr) {
        const bool valueOrLabel = it->second == ryx::LangClause::kValue ||
                                  it->second == ryx::LangClause::kLabel;
        const bool dropped =
            std::find(m_DroppedValues.begin(), m_DroppedValues.end(),
                      it->first) != m_DroppedValues.end();
        if (!valueOrLabel || dropped) return nullptr;
        last = &*it;
        continue;
      }
      const bool opens = last->second == ryx::LangClause::kValue
                             ? it->second == ryx::LangClause::kKey
                             : it->second == ryx::LangClause::kButton;
      return opens ? &*it : nullptr;
    }
    return nullptr;
  }

  // A note after a reader message that names the wrong clauses.
  void Explain(unsigned long line, ryx::DiagnosticKind kind) {
    const Clauses::value_type* pending = PendingBefore(line);
    const std::string pendingLine =
        pending ? std::to_string(pending->first) : "";
    if (kind == ryx::DiagnosticKind::kLangValueWithoutKey) {
      const ryx::LangClause* clause = ClauseAt(line);
      if (clause == nullptr) return;
      const bool label = *clause == ryx::LangClause::kLabel;
      if (pending != nullptr) {
        Note(line, kind,
             std::string(
                 label ? "a Label belongs to a Button, but the Key at line "
                       : "a Value belongs to a Key, but the Button at line ") +
                 pendingLine + " comes before it; both are dropped");
      } else if (const Clauses::value_type* complete = CompleteBefore(line)) {
        const bool button = complete->second == ryx::LangClause::kButton;
        Note(line, kind,
             std::string(label ? "this Label follows no Button"
                               : "this Value follows no Key") +
                 "; it is dropped, and with it the complete entry of the " +
                 (button ? "Button" : "Key") + " at line " +
                 std::to_string(complete->first));
      } else if (label) {
        Note(line, kind, "this Label follows no Button; it is dropped");
      }
    } else if (kind == ryx::DiagnosticKind::kLangKeyWithoutValue &&
               pending != nullptr) {
      const bool button = pending->second == ryx::LangClause::kButton;
      if (button || ClauseAt(line) == nullptr) {
        Note(line, kind,
             std::string(
                 button ? "the Button at line " + pendingLine + " got no Label"
                        : "the Key at line " + pendingLine + " got no Value") +
                 (ClauseAt(line) == nullptr ? " before the end of the file"
                                            : "") +
                 "; it is dropped");
      }
    }
  }

  const std::string& m_File;
  FileCheck& m_Check;
  std::vector<Finding>& m_Findings;
  KeyLines m_Texts;
  KeyLines m_Buttons;
  std::string m_Charset;
  std::vector<unsigned long> m_NotUtf8;
  Clauses m_Clauses;
  std::vector<unsigned long>
      m_DroppedValues;  // lines of Value or Label clauses the reader refused
};

}  // namespace

FileCheck CheckPropertiesFile(const std::string& path,
                              std::vector<Finding>& findings) {
  FileCheck check;
  const std::size_t first = findings.size();
  ErrorSink errors(path, findings);
  PropertiesChecker checker(path, check, findings);
  check.read = ryx::ReadPropertiesFile(path.c_str(), checker, errors) &&
               !errors.cannotOpen;
  checker.Finish();
  SortByLine(findings, first);
  return check;
}

FileCheck CheckLangFile(const std::string& path,
                        std::vector<Finding>& findings) {
  FileCheck check;
  std::ifstream in;
  RyIfstreamOpen(in, path.c_str(), std::ios_base::in);
  if (in.fail() || in.bad()) return check;
  check.read = true;
  const std::size_t first = findings.size();
  ErrorSink errors(path, findings);
  LangChecker checker(path, check, findings);
  ryx::LangReader reader(path.c_str(), errors);
  reader.Read(in, checker);
  checker.Finish(errors);
  SortByLine(findings, first);
  return check;
}

std::vector<const char*> KeyOnlyCodes(std::string_view key) {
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
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return codes;
}

bool CodeChoice::Reported(const Finding& finding,
                          const std::map<std::string, FileCheck>& files) const {
  if (finding.severity == Severity::kError) return true;
  if (enabled.count(finding.code) != 0) return true;
  if (disabled.count(finding.code) != 0 || disabled.count("all") != 0)
    return false;
  const auto file = files.find(finding.file);
  if (file == files.end()) return true;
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
