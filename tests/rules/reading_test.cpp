// SPDX-License-Identifier: Apache-2.0
// What the readers of both formats tell their visitors and sinks beyond what
// the library keeps: where each entry lies, how it ended, and each
// diagnostic as a record.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "rules/diagnostics.h"
#include "rules/lang_reading.h"
#include "rules/line_source.h"
#include "rules/properties_reading.h"
#include "support/temp_tree.h"

namespace {

// Runs the properties and lang readers over small inputs and compares what they hand to recording
// visitors and sinks. Properties input is written to a temporary file and read by path; lang input
// comes from a string stream, with the file name given to the reader only for its messages. A
// properties value is filled in through a string the visitor lends out, whereas lang texts arrive
// finished and are copied. Expectations are checked once the read is over, so the recorders own
// the texts they keep.
struct Record {
  std::string file;
  unsigned long line;
  ryx::DiagnosticKind kind;
  std::string message;
  bool operator==(const Record& o) const {
    return file == o.file && line == o.line && kind == o.kind &&
           message == o.message;
  }
};

// Lets a failed comparison print file, line, code and message instead of raw bytes; the kind
// appears as its code, not as a number.
std::ostream& operator<<(std::ostream& out, const Record& r) {
  return out << r.file << ":" << r.line << " " << ryx::DiagnosticCode(r.kind)
             << " " << r.message;
}

class Collect final : public ryx::DiagnosticSink {
 public:
  // Copies file and message, so that the records do not depend on the buffers behind the
  // diagnostic once Report returns.
  void Report(const ryx::Diagnostic& d) override {
    records.push_back(
        {std::string(d.file), d.line, d.kind, std::string(d.message)});
  }
  std::vector<Record> records;
};

struct PropertiesSeen {
  std::string key;
  std::string value;
  ryx::PropertiesEntryEnd facts;
};

class PropertiesEntries final : public ryx::PropertiesVisitor {
 public:
  // The reader writes the value through the returned reference. The next push_back may move the
  // vector's elements, so the reference is good only until another entry begins.
  std::string& BeginEntry(const char* key, unsigned long) override {
    entries.push_back({key, "", {}});
    return entries.back().value;
  }
  // Belongs to the entry begun last, so it needs a BeginEntry before it; on an empty list back()
  // would be undefined.
  void EndEntry(const ryx::PropertiesEntryEnd& facts) override {
    entries.back().facts = facts;
  }
  std::vector<PropertiesSeen> entries;
};

TEST(PropertiesReadingTest, EntriesCarryTheirLinesAndHowTheirValueEnded) {
  ryx::test::TempTree tree;
  const std::string path =
      tree.WriteFile("t.properties",
                     "a = one\n"    // 1
                     "b=two \\\n"   // 2
                     "  more\\\n"   // 3
                     "\n"           // 4: ends b
                     "c=x\\n\\\n"   // 5
                     "no equals\n"  // 6: read as c's continuation, not reported
                     "d=\xFF\n"     // 7: read as an empty line
                     "e=last\\");   // 8: ends at the end of the file
  PropertiesEntries visitor;
  Collect sink;
  ASSERT_TRUE(ryx::ReadPropertiesFile(path.c_str(), visitor, sink));
  // The checks below index the entries, so a wrong count has to end the test here.
  ASSERT_EQ(visitor.entries.size(), 4u);
  const auto expect = [&](std::size_t i, const char* key, const char* value,
                          unsigned long first, unsigned long last,
                          ryx::ValueEnd end) {
    const PropertiesSeen& e = visitor.entries[i];
    EXPECT_EQ(e.key, key);
    EXPECT_EQ(e.value, value) << key;
    EXPECT_EQ(e.facts.firstLine, first) << key;
    EXPECT_EQ(e.facts.lastLine, last) << key;
    EXPECT_EQ(e.facts.end, end) << key;
  };
  expect(0, "a", "one", 1, 1, ryx::ValueEnd::kLine);
  expect(1, "b", "two more", 2, 4, ryx::ValueEnd::kEmptyLine);
  expect(2, "c", "x\nno equals", 5, 6, ryx::ValueEnd::kLine);
  // A backslash with no line after it is dropped from the value, and the end is told apart from an
  // ordinary line end.
  expect(3, "e", "last", 8, 8, ryx::ValueEnd::kEndOfFile);
  EXPECT_EQ(
      sink.records,
      (std::vector<Record>{{path, 7, ryx::DiagnosticKind::kPropertiesNotUtf8,
                            "contains non-UTF-8 character(s). Skipped"}}));
}

TEST(PropertiesReadingTest, AFileThatCannotBeOpenedIsOneRecordWithoutALine) {
  ryx::test::TempTree tree;
  const std::string path = tree.Path("missing.properties");
  PropertiesEntries visitor;
  Collect sink;
  EXPECT_FALSE(ryx::ReadPropertiesFile(path.c_str(), visitor, sink));
  EXPECT_EQ(
      sink.records,
      (std::vector<Record>{{path, 0, ryx::DiagnosticKind::kPropertiesCannotOpen,
                            "cannot open file: " + path}}));
  // A null path also fails but reports nothing, so the sink, used again on purpose, still holds
  // just the record from the call above.
  EXPECT_FALSE(ryx::ReadPropertiesFile(nullptr, visitor, sink));
  EXPECT_EQ(sink.records.size(), 1u);
}

struct LangSeen {
  bool button;
  std::string key;
  std::string value;
  ryx::LangEntryFacts facts;
};

// Texts and buttons share one list, so their order relative to each other is checked as well; the
// flag tells them apart. Directives and directories share the other, told apart by "=" and ":".
class LangEntries final : public ryx::LangVisitor {
 public:
  // The directive is kept as its number, so an expected string such as "2=utf-8" depends on the
  // order of the enumerators.
  void Directive(ryx::LangDirective d, const char* text) override {
    directives.push_back(std::to_string(static_cast<int>(d)) + "=" + text);
  }
  void Directory(std::string_view name, const char* path) override {
    directives.push_back(std::string(name) + ":" + path);
  }
  void Text(std::string_view key, std::string_view value,
            const ryx::LangEntryFacts& facts) override {
    entries.push_back({false, std::string(key), std::string(value), facts});
  }
  void Button(std::string_view name, std::string_view label,
              const ryx::LangEntryFacts& facts) override {
    entries.push_back({true, std::string(name), std::string(label), facts});
  }
  std::vector<std::string> directives;
  std::vector<LangSeen> entries;
};

TEST(LangReadingTest, EntriesCarryTheirLinesAndWhetherALineWasCut) {
  const std::string longLine = "& " + std::string(5000, 'x');
  std::istringstream in(
      "Charset utf-8\n"       // 1: same as before, no report
      "Direction ltr\n"       // 2: not exact: nothing set
      "Directory Img /a b\n"  // 3
      "\n"                    // 4
      "Key A\n"               // 5
      "Value a\n"             // 6
      "&more\n"               // 7
      "Button OK\n"           // 8
      "Label\n"               // 9
      "Key Long\n"            // 10
      "Value\n"               // 11
      + longLine +
      "\n"           // 12: cut
      "Key Last\n"   // 13
      "Val end\n");  // 14
  Collect sink;
  ryx::LangReader reader("X.lang", sink, "UTF-8");
  LangEntries visitor;
  reader.Read(in, visitor);
  // "utf-8" agrees with the "UTF-8" given to the reader, so case does not matter there, but it
  // does for Direction: "ltr" leaves no trace in this list.
  EXPECT_EQ(visitor.directives,
            (std::vector<std::string>{"2=utf-8", "Img:/a b"}));
  ASSERT_EQ(visitor.entries.size(), 4u);
  const auto expect = [&](std::size_t i, bool button, const char* key,
                          std::size_t valueSize, int64_t first, int64_t last,
                          bool cut) {
    const LangSeen& e = visitor.entries[i];
    EXPECT_EQ(e.button, button) << key;
    EXPECT_EQ(e.key, key);
    EXPECT_EQ(e.value.size(), valueSize) << key;
    EXPECT_EQ(e.facts.firstLine, first) << key;
    EXPECT_EQ(e.facts.lastLine, last) << key;
    EXPECT_EQ(e.facts.lineCut, cut) << key;
  };
  expect(0, false, "A", 5, 5, 7, false);  // "amore"
  // A Label without text still completes its button, with an empty value.
  expect(1, true, "OK", 0, 8, 9, false);
  expect(2, false, "Long", ryx::kLangLineSize - 2, 10, 12, true);
  expect(3, false, "Last", 3, 13, 14, false);
  // Neither the cut nor the ignored Direction reaches the sink; a cut shows only in the facts of
  // its entry.
  EXPECT_TRUE(sink.records.empty());
}

TEST(LangReadingTest, EntriesAcrossTheReadsOfTheStreamAreWhole) {
  // The first block the line source reads ends at every offset of the
  // entries below in turn, within and between their lines: the texts held
  // while the next block is read must come out whole.
  const std::string entries =
      "Key Alpha\n"
      "Value first text\n"
      "Key Beta\n"
      "# a comment between\n"
      "\n"
      "Value second\n"
      "&, continued\n"
      "Button OK\n"
      "Label Fine\n"
      "Key Gam\n"
      "&ma\n"
      "Val last\n";
  // A continuation right after a Key extends the key, not a value: "Gam" and "&ma" give "Gamma".
  const std::vector<std::string> expected = {
      "Alpha=first text", "Beta=second, continued", "[OK]=Fine", "Gamma=last"};
  // 100 bytes with its line feed, the step in which the filler below grows.
  const std::string comment = "#" + std::string(98, 'x') + "\n";
  // Both ends are included: at 0 the entries start exactly with the second block, and at the last
  // offset they end exactly with the first.
  for (std::size_t offset = 0; offset <= entries.size(); ++offset) {
    // Comment lines up to the entries, and a block of them after, which
    // the next read puts where the first block was.
    const std::size_t before = ryx::kLineSourceBlockBytes - offset;
    // The empty line ends the header, so what follows is read as entries and comments rather than
    // as directives.
    std::string content = "Charset UTF-8\n\n";
    while (before - content.size() > comment.size()) content += comment;
    // The loop stops with 1 to 100 bytes to go, so the count cannot wrap below zero: with 100 left
    // this adds 99 "#" and a line feed, with 1 left just the line feed. The entries then start
    // exactly at "before".
    content += std::string(before - content.size() - 1, '#') + "\n";
    content += entries;
    // Without this tail the stream could end before the old block is overwritten, and a view
    // wrongly kept across the read might still show the right bytes.
    while (content.size() < before + 2 * ryx::kLineSourceBlockBytes) {
      content += comment;
    }
    std::istringstream in(content);
    Collect sink;
    ryx::LangReader reader("B.lang", sink, "UTF-8");
    LangEntries visitor;
    reader.Read(in, visitor);
    std::vector<std::string> read;
    for (const LangSeen& e : visitor.entries) {
      read.push_back(e.button ? "[" + e.key + "]=" + e.value
                              : e.key + "=" + e.value);
    }
    EXPECT_EQ(read, expected) << "entries from offset " << offset;
    EXPECT_TRUE(sink.records.empty()) << "entries from offset " << offset;
  }
}

TEST(LangReadingTest, EveryDiagnosticIsARecordWithItsKindAndLine) {
  std::istringstream in(
      "Charset UTF-8\n"   // 1
      "Bogus\n"           // 2
      "Charset latin1\n"  // 3
      "\n"                // 4
      "Key A\n"           // 5
      "Key B\n"           // 6
      "Label x\n"         // 7
      "& y\n"             // 8
      "what\n");          // 9, end at 10
  Collect sink;
  ryx::LangReader reader("D.lang", sink);
  LangEntries visitor;
  reader.Read(in, visitor);
  using K = ryx::DiagnosticKind;
  // One mistake leads to the next here. "Key B" is reported because A had no value, although the
  // message quotes the new line. "Label x" does not fit the held Key B and drops it, so "& y" has
  // nothing left to continue. Nothing is held at the end, so no further record follows.
  EXPECT_EQ(sink.records,
            (std::vector<Record>{
                {"D.lang", 2, K::kLangIllegalHeader,
                 "Illegal Header Directive in D.lang at line #2: Bogus"},
                {"D.lang", 3, K::kLangDifferingCharset,
                 "D.lang contains a differing value for CHARSET from default "
                 "language"},
                {"D.lang", 6, K::kLangKeyWithoutValue,
                 "Two KEY clauses without intervening VALUE in D.lang at line "
                 "#6: Key B"},
                {"D.lang", 7, K::kLangValueWithoutKey,
                 "VALUE found without a KEY in D.lang at line #7: Label x"},
                {"D.lang", 8, K::kLangStrayContinuation,
                 "Unrecognized continuation text in D.lang at line #8: & y"},
                {"D.lang", 9, K::kLangUnrecognizedText,
                 "Unrecognized text in D.lang at line #9: what"}}));
}

// With the two diagnostics of entries, the reader tells which entry it held
// and drops: the clause that began it, its line, whether it was complete.
TEST(LangReadingTest, EntryDiagnosticsTellTheEntryTheReaderDrops) {
  // Keeps the held entry, which Collect leaves out, and no message texts.
  class Held final : public ryx::DiagnosticSink {
   public:
    void Report(const ryx::Diagnostic& d) override {
      seen.push_back({d.line, d.kind, d.held});
    }
    struct Seen {
      unsigned long line;
      ryx::DiagnosticKind kind;
      ryx::LangHeldEntry held;
    };
    std::vector<Seen> seen;
  };
  using K = ryx::DiagnosticKind;
  using O = ryx::LangHeldEntry::Opened;
  struct Case {
    const char* body;  // after the header "Charset UTF-8" and a blank line
    unsigned long line;
    K kind;
    O by;
    // Where the dropped entry began, or 0 if nothing was held.
    unsigned long heldLine;
    // Whether the dropped entry already had its value, as Button B has when a second Value follows
    // its Label.
    bool complete;
    bool atEnd;
  };
  const Case cases[] = {
      // A Label after a Key: the Key is dropped with it.
      {"Key A\nLabel x\n", 4, K::kLangValueWithoutKey, O::kKey, 3, false,
       false},
      // A second Value after a complete entry: the entry goes too.
      {"Button B\nLabel b\n&more\nValue x\n", 6, K::kLangValueWithoutKey,
       O::kButton, 3, true, false},
      // A Value with nothing held.
      {"Value x\n", 3, K::kLangValueWithoutKey, O::kNothing, 0, false, false},
      // A Button ended by a new entry, and a Key by the end of the file,
      // also when the last line has no line end.
      {"Button B\nKey A\nValue a\n", 4, K::kLangKeyWithoutValue, O::kButton, 3,
       false, false},
      {"Key A\nValue a\nKey B\n", 6, K::kLangKeyWithoutValue, O::kKey, 5, false,
       true},
      {"Key A\nValue a\nKey B", 5, K::kLangKeyWithoutValue, O::kKey, 5, false,
       true},
  };
  for (const Case& c : cases) {
    // The rows have no names, so the body itself tells which one failed.
    SCOPED_TRACE(c.body);
    std::istringstream in(std::string("Charset UTF-8\n\n") + c.body);
    Held sink;
    ryx::LangReader reader("H.lang", sink);
    LangEntries visitor;
    reader.Read(in, visitor);
    ASSERT_EQ(sink.seen.size(), 1u);
    const auto& seen = sink.seen[0];
    EXPECT_EQ(seen.line, c.line);
    EXPECT_EQ(seen.kind, c.kind);
    EXPECT_EQ(seen.held.by, c.by);
    EXPECT_EQ(seen.held.line, c.heldLine);
    EXPECT_EQ(seen.held.complete, c.complete);
    EXPECT_EQ(seen.held.atEnd, c.atEnd);
  }
}

// The hooks a checker gets: what the reader reads past or reads literally,
// each with its line; the entries themselves stay as a loader sees them.
class PropertiesHooks final : public ryx::PropertiesVisitor {
 public:
  // As in PropertiesEntries, the reference holds until the next entry is added. Values have a list
  // of their own, so values[i] goes with keys[i].
  std::string& BeginEntry(const char* key, unsigned long) override {
    keys.push_back(key);
    values.emplace_back();
    return values.back();
  }
  void Comment(const char* text, unsigned long line) override {
    seen.push_back(std::to_string(line) + " comment " + text);
  }
  void Continued(const char* text, unsigned long line) override {
    seen.push_back(std::to_string(line) + " continued " + text);
  }
  // The offset counts in the value as decoded so far, not in the line as written.
  void LiteralEscape(char escaped, std::size_t offset,
                     unsigned long line) override {
    seen.push_back(std::to_string(line) + " escape " + escaped + " at " +
                   std::to_string(offset));
  }
  std::vector<std::string> keys, values, seen;
};

TEST(PropertiesReadingTest, HooksTellCommentsContinuationsAndLiteralEscapes) {
  ryx::test::TempTree tree;
  const std::string path = tree.WriteFile(
      "h.properties",
      "  # note  \n"            // 1
      "a=x\\u00e9\\t\\\\y\\\n"  // 2: \u and \\ stand for themselves
      "  # fin \\q\n"           // 3: part of the value
      "\n"                      // 4: ends it
      "!b=1\n");                // 5
  PropertiesHooks visitor;
  Collect sink;
  ASSERT_TRUE(ryx::ReadPropertiesFile(path.c_str(), visitor, sink));
  EXPECT_EQ(visitor.seen,
            (std::vector<std::string>{
                "1 comment # note", "2 escape u at 1", "2 escape \\ at 7",
                "3 continued # fin \\q", "3 escape q at 15"}));
  // "!" starts no comment here; it becomes part of the key.
  EXPECT_EQ(visitor.keys, (std::vector<std::string>{"a", "!b"}));
  EXPECT_EQ(visitor.values[0], "xu00e9\t\\y# fin q");
  EXPECT_TRUE(sink.records.empty());
}

class LangHooks final : public ryx::LangVisitor {
 public:
  void Directive(ryx::LangDirective, const char*) override {}
  void Directory(std::string_view, const char*) override {}
  void Text(std::string_view, std::string_view,
            const ryx::LangEntryFacts&) override {}
  void Button(std::string_view, std::string_view,
              const ryx::LangEntryFacts&) override {}
  // Keeps the size instead of the text, so a failure on the line of 5000 characters stays
  // readable.
  void Line(std::string_view text, int64_t line, bool cut) override {
    lines.push_back(std::to_string(line) + (cut ? " cut " : " ") +
                    std::to_string(text.size()));
  }
  void Comment(const char* text, int64_t line) override {
    seen.push_back(std::to_string(line) + " comment " + text);
  }
  // Stored as a number; the test builds its expected strings with the same cast, so the order of
  // the enumerators does not matter here.
  void Clause(ryx::LangClause clause, int64_t line) override {
    seen.push_back(std::to_string(line) + " clause " +
                   std::to_string(static_cast<int>(clause)));
  }
  void IgnoredDirection(const char* text, int64_t line) override {
    seen.push_back(std::to_string(line) + " direction " + text);
  }
  std::vector<std::string> lines, seen;
};

TEST(LangReadingTest, HooksTellLinesCommentsClausesAndIgnoredDirections) {
  std::istringstream in(
      "Direction SIDEWAYS\n"  // 1
      "Direction RTL\n"       // 2: taken, no hook
      "\n"                    // 3
      "  // ryxlate: x\n"     // 4
      "Key A \n"              // 5
      "Value " +
      std::string(5000, 'v') +
      "\n"            // 6: cut
      "& more\n"      // 7
      "Button B\n"    // 8
      "Label b\n"     // 9
      "nonsense\n");  // 10
  Collect sink;
  ryx::LangReader reader("H.lang", sink);
  LangHooks visitor;
  reader.Read(in, visitor);
  using C = ryx::LangClause;
  const auto clause = [](int line, C c) {
    return std::to_string(line) + " clause " +
           std::to_string(static_cast<int>(c));
  };
  // "nonsense" is no clause and so is missing here; it goes to the sink instead. The comment
  // arrives without its leading blanks.
  EXPECT_EQ(visitor.seen, (std::vector<std::string>{
                              "1 direction SIDEWAYS", "4 comment // ryxlate: x",
                              clause(5, C::kKey), clause(6, C::kValue),
                              clause(7, C::kContinuation),
                              clause(8, C::kButton), clause(9, C::kLabel)}));
  // The read that meets the end of the file counts as an empty line 11.
  ASSERT_EQ(visitor.lines.size(), 11u);
  EXPECT_EQ(visitor.lines[10], "11 0");
  EXPECT_EQ(visitor.lines[4], "5 6");  // trailing space still there
  // The limit applies to the whole line, "Value " included, and the flag is how a visitor learns
  // that the rest was lost.
  EXPECT_EQ(visitor.lines[5],
            "6 cut " + std::to_string(ryx::kLangLineSize - 1));
  // An ignored direction and a cut line are told through the hooks alone, so a loader that has
  // only a sink does not hear of them.
  EXPECT_EQ(sink.records.size(), 1u);  // "nonsense"
}

// Walks the kinds by number up to kLangDifferingCharset, which must therefore stay the last
// enumerator: a kind added after it would not be covered unless this bound moves too.
TEST(DiagnosticCodeTest, EveryKindHasItsOwnCode) {
  std::vector<std::string_view> codes;
  for (int k = 0;
       k <= static_cast<int>(ryx::DiagnosticKind::kLangDifferingCharset); ++k) {
    codes.push_back(ryx::DiagnosticCode(static_cast<ryx::DiagnosticKind>(k)));
  }
  for (std::size_t i = 0; i < codes.size(); ++i) {
    EXPECT_NE(codes[i], "unknown");
    // Compares with the earlier codes only, so that each pair is checked once and no code is
    // compared with itself.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(codes[i], codes[j]);
  }
}

}  // namespace
