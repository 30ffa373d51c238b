// SPDX-License-Identifier: Apache-2.0
// Reading one ".lang" dictionary file, as a stream of directives, entries and
// diagnostics; what a loader keeps of them is up to its visitor.
//
// A file is a header of directives ("Long Name ", "Charset ", "Directory ",
// ...), a blank line, and a body of text entries ("Key " + "Value ") and
// button entries ("Button " + "Label "), each clause continued by "&" lines.
// Keywords ignore ASCII case; "#", ";" and "//" start comment lines. Every
// problem is reported and the offending line or entry skipped; reading never
// fails. A line holds at most kLangLineSize - 1 bytes: the rest of a longer
// one is skipped.
//
//   ryx::LangReader reader("FR/MyApp.lang", sink, translatorCharset);
//   reader.Read(stream, visitor);
#ifndef RYXLATE_RULES_LANG_READING_H_
#define RYXLATE_RULES_LANG_READING_H_

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "rules/diagnostics.h"

namespace ryx {

class LineSource;

// The capacity of the line buffer.
inline constexpr std::size_t kLangLineSize = 4096;

// What a header directive sets.
enum class LangDirective {
  kLongName,
  kImageDir,
  kCharset,
  kPromptSuffix,
  kDebug,      // its text is ""
  kDirection,  // given only for the exact texts "LTR" and "RTL"
};

// A body clause, as the reader recognised it.
enum class LangClause {
  kKey,           // "Key "
  kButton,        // "Button "
  kValue,         // "Value", "Val"
  kLabel,         // "Label"
  kContinuation,  // "&"
};

// The facts of one complete entry.
struct LangEntryFacts {
  int64_t firstLine = 0;  // the line of its "Key" or "Button" clause
  int64_t lastLine = 0;   // its last line (a clause or a continuation)
  bool lineCut = false;   // one of its lines was longer than a line holds
};

// Receives what one read finds, in file order, on the reading thread. The
// texts are valid during the call only.
class LangVisitor {
 public:
  virtual ~LangVisitor() = default;
  virtual void Directive(LangDirective directive, const char* text) = 0;
  // A "Directory " line: the name up to the first space, then the path.
  virtual void Directory(std::string_view name, const char* path) = 0;
  // A text entry ("Key" and "Value"). Neither text holds a NUL byte.
  virtual void Text(std::string_view key, std::string_view value,
                    const LangEntryFacts& facts) = 0;
  // A button entry ("Button" and "Label"). Neither text holds a NUL byte.
  virtual void Button(std::string_view name, std::string_view label,
                      const LangEntryFacts& facts) = 0;

  // The hooks below tell a checker what the reader reads past; a loader
  // leaves them alone. Each comes before the diagnostics of its line.
  //
  // Every line read: its bytes up to the first NUL (the trailing white
  // space still there) and whether it was cut to fit the line buffer. The
  // read that meets the end of the file counts as one more, empty line.
  virtual void Line(std::string_view /*text*/, int64_t /*line*/, bool /*cut*/) {
  }
  // A comment line, from its "#", ";" or "//" on.
  virtual void Comment(const char* /*text*/, int64_t /*line*/) {}
  // A body line that starts a clause or continues one, before it is applied.
  virtual void Clause(LangClause /*clause*/, int64_t /*line*/) {}
  // A "Direction" directive whose text is neither "LTR" nor "RTL", which
  // the reader ignores.
  virtual void IgnoredDirection(const char* /*text*/, int64_t /*line*/) {}
};

// The text of an entry's clause, with its continuations: a view of the line
// source's buffer while it lies there whole, else a copy of its own.
class LangClauseText {
 public:
  // The text is `text`, a view that the caller keeps valid until the next
  // call of Set, Append, Own or Clear.
  void Set(std::string_view text) {
    m_View = text;
    m_Owned = false;
  }
  // Appends `more` (which must not lie in this text's copy); the text is a
  // copy from now on. Throws std::bad_alloc.
  void Append(std::string_view more) {
    Own();
    m_Copy += more;
    m_View = m_Copy;
  }
  // Copies the text, so that the view it was set to may go. Throws
  // std::bad_alloc.
  void Own() {
    if (m_Owned) return;
    m_Copy.assign(m_View);
    m_View = m_Copy;
    m_Owned = true;
  }
  void Clear() { Set({}); }
  std::string_view view() const { return m_View; }

 private:
  std::string_view m_View;
  std::string m_Copy;
  bool m_Owned = false;
};

class LangReader {
 public:
  // `fileName` is the display name quoted in diagnostics, and `charset` the
  // character set the translator has from files read before (""); both are
  // the caller's and must outlive the reader. Diagnostics go to `sink`.
  LangReader(const char* fileName, DiagnosticSink& sink,
             std::string charset = "")
      : m_FileName(fileName), m_Sink(sink), m_Charset(std::move(charset)) {}
  LangReader(const LangReader&) = delete;
  LangReader& operator=(const LangReader&) = delete;

  // Reads `in` to its end (or to a read error), handing what it finds to
  // `visitor`. The caller opens and closes `in`. May throw std::bad_alloc
  // and whatever the visitor or the sink throws.
  void Read(std::istream& in, LangVisitor& visitor);

  // The number of lines read so far, counting the failed read at the end.
  int64_t lineNumber() const { return m_LineNumber; }

 private:
  bool ReadLine(LineSource& lines);
  void Report(DiagnosticKind kind, std::string_view message,
              LangHeldEntry held = {});
  LangHeldEntry Held() const;
  const char* TextAfter(std::size_t skip) const;
  // The text of the current line from `from` (within its text) on, without
  // measuring it again.
  std::string_view Rest(const char* from) const;
  bool ProcessHeaderLine(LangVisitor& visitor);
  void ProcessCharset(LangVisitor& visitor, const char* value);
  void ProcessBodyLine(LangVisitor& visitor);
  void ProcessContinuationLine();
  void StartValueOrLabel(bool isValue, std::size_t skip);
  void StartEntry(LangVisitor& visitor, bool isButton, std::size_t skip);
  void FinishEntry(LangVisitor& visitor);
  void Clear();

  // The current line, trimmed in place: in the line source's buffer while
  // one is read, else m_Empty.
  char m_Empty[1] = {};
  char* m_Line = m_Empty;
  std::size_t m_LineLength = 0;    // before its first NUL byte
  const char* m_LineEnd = m_Line;  // after the trailing white space went
  const char* m_Cursor = m_Line;
  bool m_AtEnd = false;
  bool m_LineCut = false;
  bool m_KeyPending = false;
  bool m_ButtonPending = false;
  bool m_ValuePending = false;
  bool m_LabelPending = false;
  // The pending entry's key or button name, and its value or label.
  LangClauseText m_Name;
  LangClauseText m_Text;
  LangEntryFacts m_Facts;
  int64_t m_LineNumber = 0;
  const char* m_FileName;
  DiagnosticSink& m_Sink;
  std::string m_Charset;
};

}  // namespace ryx

#endif  // RYXLATE_RULES_LANG_READING_H_
