// SPDX-License-Identifier: Apache-2.0
// The tool's shared modules: findings and their two printed forms, the
// comparison of a translation with its reference template, and the view of a
// resource tree for one application.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "gate/findings.h"
#include "gate/reports.h"
#include "gate/status_page.h"
#include "gate/template_checks.h"
#include "rules/log_text.h"
#include "support/temp_tree.h"
#include "view/file_contents.h"
#include "view/key_index.h"
#include "view/locale_view.h"
#include "view/log_summary.h"

namespace {

using ryx::test::TempTree;
using ryxtool::Finding;
using ryxtool::Severity;
using ryxtool::TypedForm;
using Strings = std::vector<std::string>;

// --- findings ---------------------------------------------------------------

std::vector<Finding> SampleFindings() {
  return {
      {"a.lang", 3, Severity::kError, "lang-value-without-key",
       "VALUE found without a KEY in a.lang at line #3: Label x", ""},
      {"a.lang", 3, Severity::kNote, "lang-value-without-key",
       "a Label after a Label", ""},
      {"b.properties", 7, Severity::kWarning, "duplicate-key",
       "key 'A' again; this line wins", "A"},
      {"b.properties", 0, Severity::kWarning, "missing-key", "tab\there",
       "Greeting"},
  };
}

TEST(FindingsTest, TextFollowsTheCompilersConvention) {
  std::ostringstream out;
  ryxtool::PrintFindings(out, SampleFindings(), false);
  EXPECT_EQ(
      out.str(),
      "a.lang:3: error: VALUE found without a KEY in a.lang at line #3: Label "
      "x\n"
      "a.lang:3: note: a Label after a Label\n"
      "b.properties:7: warning: key 'A' again; this line wins [duplicate-key]\n"
      "b.properties: warning: key 'Greeting': tab\\there [missing-key]\n");
}

TEST(FindingsTest, JsonHasEveryFieldAndTheKeyOnlyWhenThereIsOne) {
  std::vector<Finding> findings = SampleFindings();
  // The JSON library throws by default when asked to write a string that is not UTF-8. The printer
  // must replace the byte instead, so that one bad message cannot cost the whole report.
  findings[0].message += "\xFF";  // not UTF-8
  std::ostringstream out;
  ryxtool::PrintFindings(out, findings, true);
  const nlohmann::json all = nlohmann::json::parse(out.str());
  // An assertion and not an expectation, because indexing a constant JSON array past its end is
  // undefined.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0]["file"], "a.lang");
  EXPECT_EQ(all[0]["line"], 3);
  EXPECT_EQ(all[0]["severity"], "error");
  EXPECT_EQ(all[0]["code"], "lang-value-without-key");
  EXPECT_EQ(all[0]["message"].get<std::string>().substr(0, 5), "VALUE");
  // These three bytes are U+FFFD, the replacement character, in UTF-8.
  EXPECT_NE(all[0]["message"].get<std::string>().find("\xEF\xBF\xBD"),
            std::string::npos);
  // A finding without a key has no such field at all, so a reader can test for its presence and
  // need not compare with an empty string.
  EXPECT_FALSE(all[0].contains("key"));
  EXPECT_EQ(all[1]["severity"], "note");
  EXPECT_EQ(all[2]["key"], "A");
  EXPECT_EQ(all[3]["line"], 0);
  // The message keeps its real tab after parsing: JSON has its own escapes, so the visible form
  // used in the text output is not applied here.
  EXPECT_EQ(all[3]["message"], "tab\there");

  // No findings still give a valid document, an empty array, and not empty output.
  std::ostringstream none;
  ryxtool::PrintFindings(none, {}, true);
  EXPECT_EQ(nlohmann::json::parse(none.str()), nlohmann::json::array());
}

// Workflow commands: "%", CR and LF encoded everywhere, ":" and "," in the
// properties too, other control characters shown as escapes, so that a text
// can neither end its command early nor start one of its own.
TEST(FindingsTest, GithubCommandsEscapeWhatTheRunnerWouldRead) {
  // The second finding carries each character that matters: a comma, a colon and a percent sign in
  // the file name, and a line break followed by a forged command in the message.
  const std::vector<Finding> findings = {
      {"a.lang", 3, Severity::kError, "lang-value-without-key", "plain", ""},
      {"dir,x/b:c%.properties", 7, Severity::kWarning, "duplicate-key",
       "100% sure: a, b\r\n::error file=x::forged\x1b[31m", "A"},
      {"b.properties", 0, Severity::kNote, "no-reference", "tab\there", ""},
  };
  std::ostringstream out;
  ryxtool::PrintGithubCommands(out, findings);
  EXPECT_EQ(out.str(),
            "::error file=a.lang,line=3,title=lang-value-without-key::plain\n"
            "::warning file=dir%2Cx/b%3Ac%25.properties,line=7,"
            "title=duplicate-key::100%25 sure: a, "
            "b%0D%0A::error file=x::forged\\x1b[31m\n"
            "::notice file=b.properties,title=no-reference::tab\\there\n");
}

// The status page without a browser: texts escaped (markup, bytes that are
// not UTF-8, control characters), bars at their percent, nothing active.
TEST(StatusPageTest, EscapesTextsAndDrawsBarsWithoutScript) {
  ryxtool::PageLocale fr;
  fr.locale = "fr";
  fr.files = {"res/App_fr.properties"};
  fr.referenceKeys = 3;
  fr.translated = 2;
  // The page takes the percentage as given: the bar below must be 66.6% wide, not the 66.7 that
  // rounding 2 of 3 would give.
  fr.percent = 66.6;
  // The first key is markup; the second holds a byte that is not UTF-8 and a tab. They must come
  // out as entities, as U+FFFD and as a visible \t.
  fr.missing = {"<script>alert(1)</script>", "bad\xFF\tkey"};
  fr.findings["missing-key"] = {Severity::kWarning, 2};
  ryxtool::PageApplication app;
  app.application = "A&B";
  app.referenceFiles = {"res/App.properties"};
  app.referenceKeys = 3;
  app.locales = {fr};
  app.findings = fr.findings;
  // The time is passed in as seconds since 1970, so the page is the same on every run; 1800000000
  // is 08:00 UTC on 15 January 2027.
  const std::string page = ryxtool::StatusPage({app}, "res", 1800000000);
  // Searching the whole page covers two things: the key above did not get through as markup, and
  // the page brings no script of its own.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  for (const char* part :
       {"&lt;script&gt;alert(1)&lt;/script&gt;", "bad\xEF\xBF\xBD\\tkey",
        "<h2>A&amp;B</h2>", "style=\"width: 66.6%\"", "2 missing keys",
        "<code>missing-key</code> warning &times; 2",
        "<time datetime=\"2027-01-15T08:00:00Z\">"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

// --- the log read back ------------------------------------------------------

// Every byte but the backslash comes back from the library's log form.
TEST(LogSummaryTest, DecodingUndoesTheLibrarysEscapes) {
  // Starts at 1, so the zero byte is left out as well as the backslash.
  std::string every;
  for (int c = 1; c < 256; ++c) {
    if (c != '\\') every += static_cast<char>(c);
  }
  EXPECT_EQ(ryx::DecodeLogText(ryx::LogText(every)), every);
  // Pairs of log text and decoded text. An incomplete or unknown escape stays as it is. The last
  // pair shows why the backslash is left out above: of two backslashes and a "t", the first is
  // kept and the rest is read as a tab, so a backslash does not survive the round trip.
  const std::pair<const char*, const char*> kept[] = {
      {"\\x41", "\\x41"},  // not a control character: not an escape
      {"\\x1", "\\x1"},   {"\\xZZ", "\\xZZ"}, {"end\\", "end\\"},
      {"\\q", "\\q"},     {"\\\\t", "\\\t"},
  };
  for (const auto& [log, text] : kept) {
    EXPECT_EQ(ryx::DecodeLogText(log), text) << log;
  }
}

TEST(LogSummaryTest, ParsesBothSidesRecordsAndNothingElse) {
  // The cases cover the bundle form, a path with the locale in the file name, and the dictionary
  // form, a locale followed by the application in parentheses.
  struct {
    const char* line;
    const char* application;  // null: no record
    const char* locale;
    const char* key;
  } const cases[] = {
      {"/r/App_fr_CA.properties key not found: Greet", "App", "fr_CA", "Greet"},
      {"App.properties key not found: a key not found: b", "App", "",
       "a key not found: b"},
      {"/r/App_fr.properties key not found: x\\ny\r", "App", "fr", "x\ny"},
      {"FR-ca (My App) key not found: K", "My App", "FR-ca", "K"},
      {"FR () key not found: K", "", "FR", "K"},
      {"notes.txt key not found: K", nullptr, nullptr, nullptr},
      {" key not found: K", nullptr, nullptr, nullptr},
      {"FR(App) key not found: K", nullptr, nullptr, nullptr},
      {"No \"FR (App)\" files found, trying EN.", nullptr, nullptr, nullptr},
      {"", nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // The first " key not found: " splits the line, so a key may contain the same words. The
    // directory and a final carriage return are dropped, and escapes in the key are decoded. An
    // empty application in parentheses still makes a record, but a missing blank before them does
    // not.
    const auto record = ryxtool::ParseMissingKeyLine(c.line);
    // Checks presence both ways before the record is read; lines that are no record end at the
    // next statement, so their null fields are never compared.
    ASSERT_EQ(record.has_value(), c.application != nullptr) << c.line;
    if (!record) continue;
    EXPECT_EQ(record->application, c.application) << c.line;
    EXPECT_EQ(record->locale, c.locale) << c.line;
    EXPECT_EQ(record->key, c.key) << c.line;
  }
}

// A line over the limit is skipped whole, also when it spans reads; the
// lines around it still count.
TEST(LogSummaryTest, SkipsLinesOverTheLimitWhole) {
  TempTree tree;
  const std::string line = "/r/A_fr.properties key not found: K\n";
  // The filler alone is as long as the limit, so with its prefix the second line is over it. The
  // last line has no line feed and spells the key in lower case.
  tree.WriteFile("t.log", line + "/r/A_fr.properties key not found: " +
                              std::string(ryxtool::LogSummary::kMaxLine, 'x') +
                              "\n" + line +
                              "/r/A_fr.properties key not found: k");
  ryxtool::LogSummary summary;
  std::string error;
  ASSERT_TRUE(summary.ReadFile(tree.Path("t.log"), error)) << error;
  // The skipped line counts as a line read, so the total is 4 and not 3.
  EXPECT_EQ(summary.Lines(), 4u);
  EXPECT_EQ(summary.LongLines(), 1u);
  ASSERT_EQ(summary.Groups().size(), 1u);
  // Two lines with "K" and the unfinished last one with "k" fall into one group: keys that differ
  // in case only are the same key, and a missing final line feed loses nothing.
  EXPECT_EQ(summary.Groups()[0].count, 3u);
}

TEST(FindingsTest, ExitStatusCountsWarningsOnlyWhenStrict) {
  // The three findings differ in severity only, so the exit status can depend on nothing else.
  const Finding error{"f", 1, Severity::kError, "c", "m", ""};
  const Finding warning{"f", 1, Severity::kWarning, "c", "m", ""};
  const Finding note{"f", 1, Severity::kNote, "c", "m", ""};
  // The plain and strict columns differ only for a warning. A note never fails a run, and an error
  // fails it in both modes, also when it is not the first finding.
  struct Case {
    std::vector<Finding> findings;
    int plain, strict;
  } cases[] = {
      {{}, 0, 0},
      {{note}, 0, 0},
      {{warning, note}, 0, 1},
      {{note, error}, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ryxtool::FindingsExitStatus(c.findings, false), c.plain);
    EXPECT_EQ(ryxtool::FindingsExitStatus(c.findings, true), c.strict);
  }
}

// --- template checks --------------------------------------------------------

Strings Codes(const std::string& reference, const std::string& translation,
              TypedForm form) {
  // Order and repeats are kept, so the expected lists must match exactly: a problem reported twice
  // fails a test as surely as a missing one.
  Strings codes;
  for (const auto& p :
       ryxtool::CompareTemplates(reference, translation, form)) {
    codes.push_back(p.code);
  }
  return codes;
}

// A reference, a translation and the codes of their comparison, in order.
struct CodesCase {
  const char* reference;
  const char* translation;
  Strings codes;
};

// Compares without knowing which of the two typed forms the caller uses; tests that depend on the
// form call Codes themselves.
void ExpectCodes(const std::vector<CodesCase>& cases) {
  for (const CodesCase& c : cases) {
    EXPECT_EQ(Codes(c.reference, c.translation, TypedForm::kUnknown), c.codes)
        << c.reference << " / " << c.translation;
  }
}

TEST(TemplateChecksTest,
     PositionalPlaceholdersCompareIndicesAndSequentialCount) {
  // Numbered inserts are compared as a set of indices, so a translation may reorder them, while
  // plain "%s" inserts have no index and are compared by their count. In the last case "%0 a"
  // could be read as a printf conversion with the flags "0" and blank; as a numbered insert it
  // must not be.
  ExpectCodes({
      {"Welcome %0, %1 new", "%1 nouveaux, bienvenue %0", {}},
      {"Welcome %0, %1 new", "Bienvenue %0", {"placeholder-missing"}},
      {"Welcome %0, %1 new", "Bienvenue %0, %1, %2", {"placeholder-extra"}},
      {"{0} of {1}", "{1} sur {0}", {}},
      {"{0} of {1}",
       "{0} sur %1",
       {"placeholder-missing"}},  // "%1" is text after "{"
      {"%s and %s", "%s", {"placeholder-missing"}},
      {"Hi %0", "Salut %0 et %1", {"placeholder-extra"}},
      {"Save 50%% now, %0", "%0, 50%% de moins", {}},  // "%%" is no placeholder
      {"Save 50%% now, %0",
       "%0, 50% de moins",
       {"placeholder-extra"}},  // "% " is one
      {"Use {{0}} for {0}", "Utilisez {{0}} pour {0}", {}},
      {"Use {{0}} for {0}", "Utilisez {{0}}", {"placeholder-missing"}},
      {"Done", "Fait %0", {"placeholder-extra"}},
      {"%0 and %1",
       "%1 et %0",
       {}},  // positional: no typed reading of "%0 and"
  });
}

TEST(TemplateChecksTest, TypedTranslationsAreJudgedUnderEachForm) {
  // The reference passes a text, then an integer.
  const char* reference = "%s:1 has %d:2 files";
  // One translation with the codes expected when the form is unknown and when it is either of the
  // two known ones.
  struct Case {
    const char* translation;
    Strings unknown, insertVariable, insertVariableVA;
  } cases[] = {
      {"%s:1 a %d:2 fichiers", {}, {}, {}},
      // Right for insert-variable-va only: ":N" names the arguments.
      {"%d:2 fichiers sur %s:1",
       {"typed-form-unknown"},
       {"typed-mismatch"},
       {}},
      // Right for insert-variable only: the letters keep the argument order.
      {"%s:2 fichiers sur %d:1",
       {"typed-form-unknown"},
       {},
       {"typed-mismatch"}},
      {"%d:1 fichiers sur %s:2",
       {"typed-mismatch"},
       {"typed-mismatch"},
       {"typed-mismatch"}},
      {"%f:1 a %d:2 fichiers",
       {"typed-mismatch"},
       {"typed-mismatch"},
       {"typed-mismatch"}},
      // A third argument the caller never passes.
      {"%s:1 a %d:2 fichiers, %d:3",
       {"placeholder-extra", "typed-mismatch"},
       {"placeholder-extra", "typed-mismatch"},
       {"placeholder-extra", "typed-mismatch"}},
  };
  // Take "%d:2 fichiers sur %s:1". By number, "%d" reads argument 2, the integer, and fits. By
  // order, it reads argument 1, the text, and does not. Right in one form only gives
  // typed-form-unknown while the form is open; wrong in both gives typed-mismatch.
  for (const Case& c : cases) {
    EXPECT_EQ(Codes(reference, c.translation, TypedForm::kUnknown), c.unknown)
        << c.translation;
    EXPECT_EQ(Codes(reference, c.translation, TypedForm::kInsertVariable),
              c.insertVariable)
        << c.translation;
    EXPECT_EQ(Codes(reference, c.translation, TypedForm::kInsertVariableVA),
              c.insertVariableVA)
        << c.translation;
  }
}

TEST(TemplateChecksTest, MessagesNameTheSpecificationAndTheRuleBroken) {
  // By its numbers "%s:2" would read the integer as a text, which breaks insert-variable-va; by
  // order the letters fit.
  const auto problems = ryxtool::CompareTemplates(
      "%s:1 has %d:2 files", "%s:2 fichiers sur %d:1", TypedForm::kUnknown);
  ASSERT_EQ(problems.size(), 1u);
  // Only a warning, since the translation is right if the caller uses the other form.
  EXPECT_EQ(problems[0].severity, Severity::kWarning);
  EXPECT_NE(problems[0].message.find("breaks insert-variable-va"),
            std::string::npos)
      << problems[0].message;
  EXPECT_NE(problems[0].message.find("%s:2"), std::string::npos)
      << problems[0].message;

  // With the form known the same kind of fault is an error. The inserts carry no number here, so
  // "%s" takes argument 2 by its place.
  const auto mismatch = ryxtool::CompareTemplates("%d of %d", "%d de %s",
                                                  TypedForm::kInsertVariableVA);
  ASSERT_EQ(mismatch.size(), 1u);
  EXPECT_EQ(mismatch[0].severity, Severity::kError);
  // Typed arguments are counted from 1 in the message, unlike the positional "%0".
  EXPECT_EQ(
      mismatch[0].message,
      "%s reads argument 2 as a text where the reference passes an integer");
}

TEST(TemplateChecksTest,
     UnsafeConversionsAreErrorsWhereTheFormatterWouldSeeThem) {
  // In printf, "%n" stores a count through a pointer, "%*d" takes a further int for the width and
  // "%Lf" reads a long double, none of which the reference passes. "%lf" means the same as "%f"
  // and is accepted. The codes belong to the translation alone where the reference has the same
  // text, so "%*d" is reported even against itself.
  ExpectCodes({
      {"%d items", "%n items", {"unsafe-conversion"}},
      {"%d items", "%*d articles", {"unsafe-conversion"}},
      // "%1" is read as a numbered insert too.
      {"%d items",
       "%1$d articles",
       {"placeholder-extra", "placeholder-missing", "unsafe-conversion"}},
      {"%.1f kg", "%Lf kg", {"unsafe-conversion"}},
      {"%.1f kg", "%lf kg", {}},
      {"%-8ld items", "%-8ld articles", {}},
      {"%*d",
       "%*d",
       {"unsafe-conversion"}},  // a reference compared with itself
      // The reference reads argument 1 as a text and, in turn, as an integer.
      {"%s:1 has %d files", "%s:1 has %d files", {}},
  });
  // insert-variable formats no specification as written.
  EXPECT_EQ(Codes("%d items", "%n items", TypedForm::kInsertVariable),
            Strings{});
}

// The placeholders come in the order of the text and not of their indices. A ":N" belongs to its
// placeholder, while "%%" and doubled braces are literal text and are not listed.
TEST(TemplateChecksTest, ListsPlaceholdersInTextOrder) {
  struct Case {
    const char* text;
    Strings placeholders;
  } cases[] = {
      {"Hi %1 and %s, %0", {"%1", "%s", "%0"}},
      {"{1} of {0}, {{2}}", {"{1}", "{0}"}},
      {"%d:2 of %s:1 at %d:0", {"%d:2", "%s:1", "%d:0"}},
      {"%.2f%% done", {"%.2f"}},
      {"100%% sure", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ryxtool::ListPlaceholders(c.text), c.placeholders) << c.text;
  }
}

TEST(TemplateChecksTest, ParsesTheNamesOfTheTypedForms) {
  // One variable is used throughout on purpose: each successful parse must change it, and each
  // failed one below must leave it alone.
  TypedForm form = TypedForm::kUnknown;
  EXPECT_TRUE(ryxtool::ParseTypedForm("insert-variable", form));
  EXPECT_EQ(form, TypedForm::kInsertVariable);
  EXPECT_TRUE(ryxtool::ParseTypedForm("insert-variable-va", form));
  EXPECT_EQ(form, TypedForm::kInsertVariableVA);
  // Near misses: an empty name, another capitalization, a name cut off after its hyphen and a bare
  // suffix. Names have to match in full.
  for (const char* bad : {"", "InsertVariable", "insert-variable-", "va"}) {
    EXPECT_FALSE(ryxtool::ParseTypedForm(bad, form)) << bad;
    // Still the value of the last success, so a caller's setting survives a bad name.
    EXPECT_EQ(form, TypedForm::kInsertVariableVA);
  }
}

// --- file contents ----------------------------------------------------------

TEST(FileContentsTest, APropertiesFileHasOneEntryPerKeyAsTheLibraryKeepsIt) {
  TempTree tree;
  ryxtool::FileContents file;
  ASSERT_TRUE(ryxtool::ReadPropertiesFile(
      tree.WriteFile("f.properties",
                     "Greeting=Hello\n"  // 1
                     "Bye=Au \\\n"       // 2
                     "  revoir\n"        // 3
                     "GREETING=Salut\n"  // 4: wins, spelling of line 1 kept
                     "tail=x\\\n"),      // 5: continued to the end
      file));
  // Five lines of keys and continuations make three entries: Greeting, Bye and tail. The second
  // spelling of Greeting opens no entry of its own.
  ASSERT_EQ(file.Entries().size(), 3u);
  const ryxtool::FileEntry* greeting = file.Find("gReEtInG");
  // Find ignores case and returns a pointer into the entry list, not a copy. A repeated key keeps
  // the position of its first definition.
  ASSERT_EQ(greeting, &file.Entries()[0]);
  EXPECT_EQ(greeting->key, "Greeting");
  EXPECT_EQ(greeting->value, "Salut");
  // Each line on which a definition starts, in file order; the last one is the one whose text is
  // kept.
  EXPECT_EQ(greeting->lines, (std::vector<unsigned long>{1, 4}));
  EXPECT_EQ(greeting->lastSpelling, "GREETING");
  const ryxtool::FileEntry* bye = file.Find("Bye");
  ASSERT_NE(bye, nullptr);
  EXPECT_EQ(bye->lines, (std::vector<unsigned long>{2}));
  EXPECT_EQ(bye->lastLine, 3u);
  // The backslash at the end of the last line asks for a continuation that never comes. The entry
  // is kept, but marked, and the flag of the file is set with it.
  EXPECT_EQ(file.Find("tail")->valueEnd, ryx::ValueEnd::kEndOfFile);
  EXPECT_TRUE(file.valueRunsToEnd);
  // Without a kind Find looks among the keys, as the searches above do; a button of that name is a
  // separate entry, and this file has none.
  EXPECT_EQ(file.Find("Greeting", ryxtool::EntryKind::kButton), nullptr);
  // A key has to match in its full length.
  EXPECT_EQ(file.Find("Greetings"), nullptr);
}

TEST(FileContentsTest, ALangFileKeepsKeysAndButtonsApart) {
  TempTree tree;
  ryxtool::FileContents file;
  ASSERT_TRUE(ryxtool::ReadLangFile(tree.WriteFile("f.lang",
                                                   "Charset ISO-8859-1\n"
                                                   "Directory Help help/\n"
                                                   "\n"
                                                   "Key Open\n"     // 4
                                                   "Value Open\n"   // 5
                                                   "Button open\n"  // 6
                                                   "Label Open\n"   // 7
                                                   "Key OPEN\n"     // 8
                                                   "Value Open it\n"),
                                    file));
  EXPECT_EQ(file.charset, "ISO-8859-1");
  // Only the name of the directory is collected, not its path "help/".
  EXPECT_EQ(file.directories, (Strings{"Help"}));
  // "Open" and "OPEN" are one key, while the button "open" is counted apart although its name
  // differs in case only.
  EXPECT_EQ(file.Count(ryxtool::EntryKind::kKey), 1u);
  EXPECT_EQ(file.Count(ryxtool::EntryKind::kButton), 1u);
  const ryxtool::FileEntry* key = file.Find("open");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->key, "Open");
  EXPECT_EQ(key->value, "Open it");
  EXPECT_EQ(key->lines, (std::vector<unsigned long>{4, 8}));
  EXPECT_EQ(key->lastLine, 9u);
  const ryxtool::FileEntry* button =
      file.Find("OPEN", ryxtool::EntryKind::kButton);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->lines, (std::vector<unsigned long>{6}));
  EXPECT_FALSE(file.valueRunsToEnd);
}

// --- locale view ------------------------------------------------------------

struct Collected {
  // What the tests compare of a diagnostic. The file name is a string of its own, so it stays
  // valid after the report has returned.
  ryx::DiagnosticKind kind;
  std::string file;
  unsigned long line;
};

// Collects the diagnostics in the order reported. Nothing clears the list, so a test that views
// several locales with one sink sees the sum.
class Collect final : public ryx::DiagnosticSink {
 public:
  void Report(const ryx::Diagnostic& d) override {
    found.push_back({d.kind, std::string(d.file), d.line});
  }
  std::vector<Collected> found;
};

// A bundle application "Shop" and a dictionary application "App".
class LocaleViewTest : public ::testing::Test {
 protected:
  // The trees differ on purpose: Shop has no default bundle, and DE has no file of App but only
  // the common one. gtest builds a new fixture for each test, so files added by one test are not
  // seen by another.
  void SetUp() override {
    tree.WriteFile("res/Shop_en.properties", "Greeting=Hello\nBye=Bye\n");
    tree.WriteFile("res/Shop_fr.properties",
                   "Greeting=Bonjour\n"  // 1
                   "Bye=Au revoir\n"     // 2
                   "GREETING=Salut\n");  // 3: wins, spelling of line 1 kept
    tree.WriteFile("res/Shop_fr_CA.properties", "Greeting=Allo\n");
    tree.WriteFile(
        "res/EN/(Common).lang",
        "Charset UTF-8\n\nButton OK\nLabel OK\nKey Bye\nValue Bye\n");
    tree.WriteFile("res/EN/App.lang",
                   "Long Name English\n\nKey Greeting\nValue Hello\n");
    tree.WriteFile("res/FR/(Common).lang",
                   "Charset UTF-8\n\nKey Bye\nValue Au revoir\n");
    tree.WriteFile("res/FR/App.lang",
                   "Long Name Francais\n\nKey Greeting\nValue Bonjour\n");
    // Overrides Bye with another spelling of the key and names another character set than
    // FR/(Common).lang, which is what the sink is expected to report.
    tree.WriteFile("res/FR-CA/App.lang",
                   "Charset ISO-8859-1\n"  // 1: differs from FR's
                   "\n"                    // 2
                   "Key bye\n"             // 3
                   "Value Bonne journée\n");
    // Its directory is in lower case, so "fr-BE" must not appear in the lists of locales.
    tree.WriteFile(
        "res/fr-be/App.lang",
        "Long Name Belge\n\nKey Greeting\nValue Salut\n");  // never read
    tree.WriteFile("res/DE/(Common).lang",
                   "Long Name Deutsch\n\nKey Bye\nValue Tschüss\n");
    res = tree.Path("res");
  }

  TempTree tree;
  std::string res;
};

TEST_F(LocaleViewTest, ListsApplicationsAndTheirLocales) {
  // Sorted by name, from bundles and dictionary files together. "(Common)" serves the other
  // applications and is not listed as one.
  EXPECT_EQ(ryxtool::ApplicationsIn(res), (Strings{"App", "Shop"}));
  // The file name says fr_CA, but a locale is reported with a hyphen.
  EXPECT_EQ(ryxtool::LocalesOf(res, "Shop"), (Strings{"en", "fr", "fr-CA"}));
  // "(Common).lang" alone makes DE a locale of the dictionary application.
  EXPECT_EQ(ryxtool::LocalesOf(res, "App"),
            (Strings{"de", "en", "fr", "fr-CA"}));
  // The common files alone do not make locales for a name that has no file of its own.
  EXPECT_EQ(ryxtool::LocalesOf(res, "Nothing"), Strings{});
}

TEST_F(LocaleViewTest, DefaultReferencePrefersTheDefaultBundleThenEnglish) {
  // Both start with values that the first call must not return, so the checks prove that they were
  // written.
  std::string locale = "x";
  ryxtool::LocaleKind kind = ryxtool::LocaleKind::kDictionary;
  ASSERT_TRUE(ryxtool::DefaultReference(res, "Shop", locale, kind));
  EXPECT_EQ(locale, "en");
  EXPECT_EQ(kind, ryxtool::LocaleKind::kBundle);
  tree.WriteFile("res/Shop.properties", "Greeting=Hello\n");
  // A tree is listed once until told otherwise.
  ASSERT_TRUE(ryxtool::DefaultReference(res, "Shop", locale, kind));
  // The new Shop.properties is not seen yet: the answer comes from the listing made by the first
  // call.
  EXPECT_EQ(locale, "en");
  // Needed after each change to a tree that has been listed already; without it the next call
  // would still answer "en".
  ryxtool::ForgetTreeScans();
  ASSERT_TRUE(ryxtool::DefaultReference(res, "Shop", locale, kind));
  // The empty string names the default bundle, so success is told by the return value and not by
  // the locale.
  EXPECT_EQ(locale, "");
  ASSERT_TRUE(ryxtool::DefaultReference(res, "App", locale, kind));
  EXPECT_EQ(locale, "en");
  EXPECT_EQ(kind, ryxtool::LocaleKind::kDictionary);
  // The parent of the resource directory holds no files of App itself; the search does not go down
  // into "res".
  EXPECT_FALSE(ryxtool::DefaultReference(tree.Path("."), "App", locale, kind));
}

TEST_F(LocaleViewTest, BundleLocaleIsItsOneFileWithTheLineThatWins) {
  Collect sink;
  ryxtool::LocaleView view;
  // The locale is matched in any case and written back in its usual form, "FR" as "fr".
  ASSERT_TRUE(ryxtool::ViewLocale(res, "Shop", "FR", view, sink));
  EXPECT_EQ(view.kind, ryxtool::LocaleKind::kBundle);
  EXPECT_EQ(view.locale, "fr");
  EXPECT_EQ(view.files, Strings{res + "/Shop_fr.properties"});
  ASSERT_EQ(view.entries.size(), 2u);
  const ryxtool::ServedEntry* greeting = view.Find("greeting");
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->key, "Greeting");
  EXPECT_EQ(greeting->value, "Salut");
  EXPECT_EQ(greeting->line, 3u);
  EXPECT_TRUE(view.buttons.empty());

  // The view is used again: what the last call left in it must be replaced, or the count below
  // would include the entries of "fr".
  ASSERT_TRUE(ryxtool::ViewLocale(res, "Shop", "fr_ca", view, sink));
  EXPECT_EQ(view.locale, "fr-CA");
  EXPECT_EQ(view.entries.size(), 1u);  // never filled from the "fr" file
  EXPECT_FALSE(ryxtool::ViewLocale(res, "Shop", "de", view, sink));
  // The repeated key in the French bundle is no matter for this sink; viewing a bundle reported
  // nothing.
  EXPECT_TRUE(sink.found.empty());
}

TEST_F(LocaleViewTest, DictionaryLocaleIsTheLayeredFilesAsAHostReadsThem) {
  Collect sink;
  ryxtool::LocaleView view;
  ASSERT_TRUE(ryxtool::ViewLocale(res, "App", "fr-CA", view, sink));
  EXPECT_EQ(view.kind, ryxtool::LocaleKind::kDictionary);
  EXPECT_EQ(view.locale, "fr-CA");
  // The order of reading, in which later files override earlier ones. FR-CA has no common file,
  // and a file that is absent is not listed.
  EXPECT_EQ(view.files,
            (Strings{res + "/FR/(Common).lang", res + "/FR/App.lang",
                     res + "/FR-CA/App.lang"}));
  const ryxtool::ServedEntry* bye = view.Find("Bye");
  ASSERT_NE(bye, nullptr);
  EXPECT_EQ(bye->key, "Bye");  // first spelling
  // Spelling and text come from different files: "Bye" from FR/(Common).lang, and the text from
  // "bye" in FR-CA, whose file and line are given as the origin.
  EXPECT_EQ(bye->value, "Bonne journée");
  EXPECT_EQ(bye->file, res + "/FR-CA/App.lang");
  EXPECT_EQ(bye->line, 3u);
  const ryxtool::ServedEntry* greeting = view.Find("Greeting");
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->file, res + "/FR/App.lang");
  EXPECT_EQ(greeting->line, 3u);
  // The character set the earlier files left is the translator's.
  ASSERT_EQ(sink.found.size(), 1u);
  EXPECT_EQ(sink.found[0].kind, ryx::DiagnosticKind::kLangDifferingCharset);
  EXPECT_EQ(sink.found[0].file, res + "/FR-CA/App.lang");

  ASSERT_TRUE(ryxtool::ViewLocale(res, "App", "en", view, sink));
  // Buttons have a list of their own, so "OK" is not among the entries.
  ASSERT_EQ(view.buttons.size(), 1u);
  EXPECT_EQ(view.buttons[0].key, "OK");
  EXPECT_EQ(view.buttons[0].file, res + "/EN/(Common).lang");
}

TEST_F(LocaleViewTest, ALocaleOfBothKindsShowsEitherOnRequest) {
  // Written before anything lists this tree, so ForgetTreeScans is not needed here.
  tree.WriteFile("res/App_fr.properties", "Greeting=Bonjour\n");
  Collect sink;
  ryxtool::LocaleView view;
  // "fr" now exists as a bundle and as dictionary files, but is listed once.
  EXPECT_EQ(ryxtool::LocalesOf(res, "App"),
            (Strings{"de", "en", "fr", "fr-CA"}));
  ASSERT_TRUE(ryxtool::ViewLocale(res, "App", "fr", view, sink));
  // Without a kind the bundle is shown, although dictionary files exist too.
  EXPECT_EQ(view.kind, ryxtool::LocaleKind::kBundle);
  ASSERT_TRUE(ryxtool::ViewLocale(
      res, "App", "fr", ryxtool::LocaleKind::kDictionary, view, sink));
  EXPECT_EQ(view.files.size(), 2u);
  // A kind asked for is not replaced by the other: "de" has dictionary files only, so the request
  // for a bundle fails.
  EXPECT_FALSE(ryxtool::ViewLocale(res, "App", "de",
                                   ryxtool::LocaleKind::kBundle, view, sink));
}

// The index answers as a search from the start of the list, ASCII case
// ignored, would; past the growth of its table and with many keys that
// differ in case only.
TEST(KeyIndexTest, AnswersAsThePlainSearchDoes) {
  std::vector<std::string> list;
  ryxtool::KeyIndex index;
  // The index holds positions, not keys, and asks this function for the key at a position. The
  // list must therefore keep its order for as long as the index is used.
  const auto keyAt = [&list](std::size_t i) -> const std::string& {
    return list[i];
  };
  // The reference answer: the first match in list order, or kAbsent.
  const auto plain = [&list](const std::string& key) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (ryx::AsciiEquals(list[i], key)) return i;
    }
    return ryxtool::KeyIndex::kAbsent;
  };
  // The first 2000 rounds add new keys and the other 3000 repeat them in another case: at i = 2000
  // "KEy.0" must give position 0.
  for (int i = 0; i < 5000; ++i) {
    std::string key = "Key." + std::to_string(i % 2000);
    if (i >= 2000) key[1] = 'E';  // "KEy.N": the same key in other case
    // Worked out before the insertion: the position already held for a known key, or the next free
    // one for a new key.
    const std::size_t expected =
        plain(key) == ryxtool::KeyIndex::kAbsent ? list.size() : plain(key);
    // The position offered is one past the end, as the key is appended only after the call. Insert
    // returns the position that holds the key, and the caller has to append exactly when that is
    // the one offered.
    EXPECT_EQ(index.Insert(key, list.size(), keyAt), expected) << key;
    if (expected == list.size()) list.push_back(key);
  }
  EXPECT_EQ(index.Size(), 2000u);
  // The numbers end at 1999, so "key.2000" is absent, as are the bare prefix, the empty key and a
  // key with a blank after it.
  for (const std::string key :
       {"KEY.0", "key.1999", "Key.1000", "key.2000", "Key", "", "key.1999 "}) {
    EXPECT_EQ(index.Find(key, keyAt), plain(key)) << key;
  }
  // Assign: the last position wins.
  list.push_back("key.7");
  // Unlike Insert, this moves a known key: "key.7" goes from position 7 to 2000, and the size
  // stays the same because no key is new.
  index.Assign("key.7", list.size() - 1, keyAt);
  EXPECT_EQ(index.Find("KEY.7", keyAt), list.size() - 1);
  EXPECT_EQ(index.Size(), 2000u);
  index.Clear();
  EXPECT_EQ(index.Find("Key.7", keyAt), ryxtool::KeyIndex::kAbsent);
}

// A hint is only where the search starts: right, wrong, out of range, or
// in a list whose keys repeat (where the first entry must still win), the
// answer is that of the plain search.
TEST(LocaleViewFindTest, AHintNeverChangesTheAnswer) {
  ryxtool::LocaleView view;
  for (const char* key : {"Alpha", "Beta", "Gamma"})
    view.entries.push_back({key, std::string("text of ") + key, "f", 1});
  // Called anew for each comparison, as appending to the entries may move them and leave older
  // pointers invalid.
  const auto plain = [&view](const std::string& key) {
    const ryxtool::ServedEntry* found = nullptr;
    for (const ryxtool::ServedEntry& e : view.entries) {
      if (found == nullptr && ryx::AsciiEquals(e.key, key)) found = &e;
    }
    return found;
  };
  // In the first round 3 is just past the end. In the second it is the position of the later
  // "beta", which matches "BETA" but must not be returned, because entry 1 comes first.
  const std::size_t hints[] = {0, 1, 2, 3, ryxtool::LocaleView::kNoHint};
  // The first round searches a list of distinct keys, the second one in which a key repeats.
  for (int round = 0; round < 2; ++round) {
    for (const std::string key : {"alpha", "BETA", "Gamma", "Delta"}) {
      for (const std::size_t hint : hints) {
        // Compares addresses, so an equal text from the wrong entry does not pass; "Delta" is
        // absent in both rounds and must give null.
        EXPECT_EQ(view.Find(key, hint), plain(key))
            << key << " hint " << hint << " round " << round;
      }
    }
    // The same key again, later: the first one serves.
    view.entries.push_back({"beta", "a later beta", "f", 9});
  }
  // A new key after the index of a list whose keys repeat was made.
  view.entries.push_back({"Delta", "text of Delta", "f", 10});
  // Each hint is wrong here, as the new entry stands at position 5. An index made earlier must
  // take in the entries appended since.
  for (const std::size_t hint : hints)
    EXPECT_EQ(view.Find("DELTA", hint), &view.entries.back()) << hint;
}

}  // namespace
