// SPDX-License-Identifier: Apache-2.0
#include "gate/file_checks.h"

#include <algorithm>
#include <fstream>

#include "rules/ascii_case.h"
#include "rules/diagnostics.h"
#include "rules/lang_reading.h"
#include "rules/properties_reading.h"
#include "rules/utf8.h"
#include "ryi18n.h"
#include "view/key_index.h"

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

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
         (c >= 'A' && c <= 'F');
}

// The keys of one file, for duplicate-key: per key ignoring ASCII case, the
// lines that define it.
class KeyLines {
  struct Key {
    std::string key;  // as first spelled
    unsigned long first = 0;
    std::vector<unsigned long> later;  // the lines of later definitions
  };
  auto KeyAt() const {
    return
        [this](std::size_t i) -> const std::string& { return m_Keys[i].key; };
  }

 public:
  void Add(const std::string& key, unsigned long line) {
    const std::size_t at = m_Index.Insert(key, m_Keys.size(), KeyAt());
    if (at == m_Keys.size()) {
      m_Keys.push_back({key, line, {}});
    } else {
      m_Keys[at].later.push_back(line);
    }
  }

  // One warning per later definition of a key, naming the line that wins.
  void Report(const std::string& file, const char* what,
              std::vector<Finding>& findings) const {
    for (const Key& k : m_Keys) {
      for (const unsigned long line : k.later) {
        findings.push_back({file, line, Severity::kWarning, "duplicate-key",
                            std::string(what) + " " + Quoted(k.key) +
                                " is defined again (first at line " +
                                std::to_string(k.first) +
                                "); the entry at line " +
                                std::to_string(k.later.back()) + " wins",
                            k.key});
      }
    }
  }

 private:
  std::vector<Key> m_Keys;  // in the order of their first definitions
  KeyIndex m_Index;
};

// Reads "ryxlate: typed-form=FORM" from a comment whose marker ("#", ";" or
// "//") has been skipped; false when the comment is no such directive.
bool TypedFormDirective(std::string_view comment, std::string& value) {
  constexpr std::string_view kPrefix = "ryxlate:";
  constexpr std::string_view kName = "typed-form";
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
  if (comment.substr(0, kName.size()) != kName) return false;
  comment.remove_prefix(kName.size());
  skipBlanks();
  if (comment.empty() || comment.front() != '=') return false;
  comment.remove_prefix(1);
  skipBlanks();
  while (!comment.empty() &&
         (comment.back() == ' ' || comment.back() == '\t')) {
    comment.remove_suffix(1);
  }
  value = std::string(comment);
  return true;
}

void NoteTypedForm(std::string_view comment, unsigned long line,
                   const std::string& file, FileCheck& check,
                   std::vector<Finding>& findings) {
  std::string value;
  if (!TypedFormDirective(comment, value)) return;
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
    if (!m_Key.empty() && m_Key.front() == '!') {
      Warn(line, "bang-comment",
           "key " + Quoted(m_Key) +
               " starts with '!', which begins no comment here; use '#'");
    }
    if (m_Key.find_first_of(": \t\f") != std::string::npos) {
      Warn(line, "separator-in-key",
           "key " + Quoted(m_Key) +
               " holds ':' or white space: only '=' separates a key from its "
               "value here");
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
    NoteTypedForm(text + 1, line, m_File, m_Check, m_Findings);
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
    if (facts.end != ryx::ValueEnd::kLine) {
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
    NoteTypedForm(text + marker, static_cast<unsigned long>(line), m_File,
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

TypedForm TypedFormAt(const std::vector<TypedFormMark>& marks,
                      unsigned long line) {
  TypedForm form = TypedForm::kUnknown;
  for (const TypedFormMark& m : marks) {
    if (m.line < line) form = m.form;
  }
  return form;
}

}  // namespace ryxtool
