// SPDX-License-Identifier: Apache-2.0
// The release gate: ryxlate check's warnings on single files, the whole-tree
// check against a reference locale, and ryxlate stats, each run as a process
// on real files.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using nlohmann::json;
using ryx::test::ChildResult;
using ryx::test::ExamplesDir;
using ryx::test::SplitLines;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

// (file, line, severity, code) of a finding; the file below the tree.
using Found = std::tuple<std::string, int, std::string, std::string>;
using FoundSet = std::multiset<Found>;

// Turns the JSON list into tuples that compare without regard to order. The multiset keeps equal
// findings apart, which the two missing keys of DE/App.lang need. Output that is no JSON makes
// json::parse throw, which fails the calling test.
FoundSet Findings(const ChildResult& r, const std::string& strip = "") {
  FoundSet found;
  for (const json& f : json::parse(r.out)) {
    std::string file = f["file"];
    // strip is cut at the start of a name alone. A file outside that directory keeps its whole
    // path and so shows up as a mismatch.
    if (!strip.empty() && file.compare(0, strip.size(), strip) == 0)
      file.erase(0, strip.size());
    found.insert({file, f["line"].get<int>(), f["severity"], f["code"]});
  }
  return found;
}

// Every warning of single files, each planted once.
constexpr char kWarnedProperties[] =
    "escaped=ajout\\u00e9s\n"         // 1: unicode-escape
    "Greeting=Hello\n"                // 2
    "!bang=x\n"                       // 3: bang-comment
    "key: value=1\n"                  // 4: separator-in-key
    "empty=\n"                        // 5: empty-value
    "GREETING=Hi\n"                   // 6: duplicate-key, this line wins
    "ended=one\\\n"                   // 7
    "\n"                              // 8: continuation-ended
    "fin=a \\\n"                      // 9
    "# fin\n"                         // 10: comment-in-value
    "# ryxlate: typed-form=printf\n"  // 11: typed-form-unknown
    "last=end \\";                    // 12: continuation-ended (end of file)

constexpr char kWarnedLang[] =
    "Long Name Test\n"      // 1
    "Direction SIDEWAYS\n"  // 2: unknown-direction
    "\n"                    // 3
    "Key A\n"               // 4
    "Value a\n"             // 5
    "Key a\n"               // 6: duplicate-key
    "Value again\n"         // 7
    "Key Bad\n"             // 8
    "Value \xFF\xFE\n"      // 9: invalid-utf8
    "Button OK\n"           // 10
    "Label OK\n"            // 11
    "Label Again\n"         // 12: error, and a note
    "Button Cancel\n"       // 13
    "Key C\n"               // 14: error (the Button got no Label), and a note
    "Value c\n";            // 15

TEST(GateFileTest, EveryWarningHasItsFileLineAndCode) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("w.properties", kWarnedProperties);
  // The text above has 15 lines and ends with a line feed, so these two become 16 and 17. 5000
  // characters are more than the reader takes in one line, and the finding is placed at the value,
  // not at its key.
  tree.WriteFile("w.lang", std::string(kWarnedLang) + "Key Long\nValue " +
                               std::string(5000, 'x') +
                               "\n");  // 16, 17: line-cut
  const ChildResult r = tool.Run({"check", "--json", "w.properties", "w.lang"});
  // The errors in w.lang cause the 1; warnings alone leave the exit code at 0, as the next test
  // shows.
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(Findings(r),
            (FoundSet{
                {"w.properties", 1, "warning", "unicode-escape"},
                {"w.properties", 3, "warning", "bang-comment"},
                {"w.properties", 4, "warning", "separator-in-key"},
                {"w.properties", 5, "warning", "empty-value"},
                {"w.properties", 6, "warning", "duplicate-key"},
                {"w.properties", 8, "warning", "continuation-ended"},
                {"w.properties", 10, "warning", "comment-in-value"},
                {"w.properties", 11, "warning", "typed-form-unknown"},
                {"w.properties", 12, "warning", "continuation-ended"},
                {"w.lang", 2, "warning", "unknown-direction"},
                {"w.lang", 6, "warning", "duplicate-key"},
                {"w.lang", 9, "warning", "invalid-utf8"},
                {"w.lang", 12, "error", "lang-value-without-key"},
                {"w.lang", 12, "note", "lang-value-without-key"},
                {"w.lang", 14, "error", "lang-key-without-value"},
                {"w.lang", 14, "note", "lang-key-without-value"},
                {"w.lang", 17, "warning", "line-cut"},
            }))
      << r.out;
  // Tuples carry neither key nor message, so the raw list is read here. Its first element is the
  // first finding of the file named first.
  const json all = json::parse(r.out);
  EXPECT_EQ(all[0]["key"], "escaped");
  // The backslash is dropped and the characters after it stay, so the escape for one letter turns
  // into the five characters u00e9.
  EXPECT_EQ(all[0]["message"],
            "\\u escapes are not read here; the host gets 'ajoutu00e9s'");
}

TEST(GateFileTest, TextIsCompilerStyleAndStrictFailsOnWarnings) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("dup.properties", "A=1\nB=2\na=3\n");
  // E9 before a line end is invalid UTF-8 but a letter in ISO-8859-1, which the Charset line
  // declares.
  tree.WriteFile("latin.lang",
                 "Name L\nCharset ISO-8859-1\n\nKey K\nValue caf\xE9\n");
  const ChildResult r = tool.Run({"check", "dup.properties", "latin.lang"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // A byte that is not UTF-8 is fine in a file of another character set.
  EXPECT_EQ(SplitLines(r.out),
            (std::vector<std::string>{
                "dup.properties:3: warning: key 'A' is defined again (first at "
                "line 1); the entry at line 3 wins [duplicate-key]"}));
  // The same single warning now gives 1. The call after it shows that --strict by itself does not
  // fail a file without findings.
  EXPECT_EQ(tool.Run({"check", "--strict", "dup.properties"}).exitCode, 1);
  EXPECT_EQ(tool.Run({"check", "--strict", "latin.lang"}).exitCode, 0);
}

TEST(GateFileTest, BadUsageExitsTwo) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "A=1\n");
  // Some cases are wrong in form, such as ninety or 101 for a percentage, or --reference with a
  // file instead of a tree. Others name what the tree lacks, such as the locale xx or the
  // application Other. The list is a temporary that the range-for keeps alive until the loop ends.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{
           {"check", "--strict"},
           {"check", "--reference", "fr", "x.properties"},
           {"check", "--resources", "nowhere"},
           {"check", "--resources", "res", "--typed-form", "printf"},
           {"check", "--resources", "res", "--reference", "xx"},
           {"check", "--resources", "res", "Other"},
           {"check", "--resources", "res", "--as", "lang"},
           {"stats", "--resources", "res", "--min-percent", "ninety"},
           {"stats", "--resources", "res", "--min-percent", "101"},
           {"stats", "--resources", "res", "Other"},
       }) {
    const ChildResult r = tool.Run(args);
    EXPECT_EQ(r.exitCode, 2) << args.back() << ": " << r.out << r.err;
    EXPECT_NE(r.err, "") << args.back();
  }
}

// A bundle application "Shop" (reference: Shop.properties) and a dictionary
// application "App" (reference: the English files), every reference finding
// planted once.
class GateTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reference mixes three styles: %0, {0} and typed conversions such as %s:1. {{literal}} is
    // no placeholder: French leaves it out and gets no finding for that.
    tree.WriteFile("res/Shop.properties",
                   "Welcome=Welcome %0, you have %1 messages\n"  // 1
                   "Saved=Saved {0} of {1}, {{literal}}\n"       // 2
                   "Count=%s:1 has %d:2 files\n"                 // 3
                   "Size=%.1f kg\n"                              // 4
                   "Plain=Hello\n"                               // 5
                   "Sale=100%% off\n");                          // 6
    // Count asks for a number as argument 1, where the reference has a string. Size reads a long
    // double through %Lf where the reference's %.1f reads a double; a mismatch of that kind in a
    // printf-style call is undefined behaviour, and the finding is an error, not a warning.
    tree.WriteFile(
        "res/Shop_fr.properties",
        "Welcome=Bienvenue %0\n"              // 1: placeholder-missing
        "Saved=Enregistré {0} sur {1} {2}\n"  // 2: placeholder-extra
        "Count=%d:1 fichiers sur %s:2\n"      // 3: typed-mismatch (both forms)
        "Size=%Lf kg\n"                       // 4: unsafe-conversion
        "Plian=Bonjour\n"                     // 5: extra-key; Plain missing
        "Sale=100%% de remise\n");            // 6: "%%" is no placeholder
    // Swapping {1} and {0} is a permitted reorder and gives no finding. Count moves %d:2 and %s:1
    // together with their numbers, which suits insert-variable-va and breaks insert-variable. With
    // no directive to say which form the host uses, this is a warning.
    tree.WriteFile("res/Shop_de.properties",
                   "Welcome=Willkommen %0, %1 Nachrichten\n"
                   "Saved={1} von {0} gespeichert, {{literal}}\n"
                   "Count=%d:2 Dateien auf %s:1\n"  // 3: typed-form-unknown
                   "Size=%.1f kg\n"
                   "Plain=Hallo\n"
                   "Sale=100%% Rabatt\n");
    tree.WriteFile(
        "res/Shop_es.properties",
        "Welcome=Hola %0, tiene %1 mensajes\n"
        "Saved={0} de {1}, {{literal}}\n"
        "# ryxlate: typed-form=insert-variable\n"  // 3
        "Count=%d:2 archivos en %s:1\n"            // 4: typed-mismatch under it
        "Size=%.1f kg\n"
        "Plain=Hola\n"
        "Sale=100%% menos\n");
    // For App the reference is this shared file together with EN/App.lang: the button OK and the
    // keys Bye, Greeting and Files.
    tree.WriteFile("res/EN/(Common).lang",
                   "Long Name English\nCharset UTF-8\n\nButton OK\nLabel "
                   "OK\nKey Bye\nValue Goodbye\n");
    tree.WriteFile("res/EN/App.lang",
                   "Long Name English\n\nKey Greeting\nValue Hello %0\nKey "
                   "Files\nValue %0 files\n");
    tree.WriteFile("res/FR/(Common).lang",
                   "Long Name Francais\nCharset UTF-8\n\nButton OK\nLabel "
                   "OK\nKey Bye\nValue Au revoir\n");
    tree.WriteFile(
        "res/FR/App.lang",
        "Long Name Francais\n"  // 1
        "\n"                    // 2
        "Key Greeting\n"   // 3: placeholder-missing, for fr and fr-CA alike
        "Value Bonjour\n"  // 4
        "Key Files\n"      // 5
        "Value %0 fichiers\n");
    // These two keys raise no missing-key finding for the others, because FR serves the rest to
    // fr-CA. Bye has an extra %1 against Goodbye, and ISO-8859-1 clashes with the UTF-8 that FR's
    // (Common) declares.
    tree.WriteFile(
        "res/FR-CA/App.lang",
        "Charset ISO-8859-1\n"  // 1: differs from what FR's files set
        "\n"                    // 2
        "Key Bye\n"             // 3: placeholder-extra
        "Value Salut %1\n"      // 4
        "Key Extra\n"           // 5: extra-key
        "Value x\n");
    tree.WriteFile(
        "res/DE/App.lang",  // no Bye, no button OK: missing-key twice
        "Long Name Deutsch\n\nKey Greeting\nValue Hallo %0\nKey Files\nValue "
        "%0 Dateien\n");
    // The slash at the end makes stripping leave DE/App.lang and not /DE/App.lang.
    prefix = tree.Path("res") + "/";
  }

  TempTree tree;
  std::string prefix;
};

TEST_F(GateTreeTest, EveryReferenceFindingHasItsFileLineAndCode) {
  ToolRunner tool(tree);
  const ChildResult r =
      tool.Run({"check", "--resources", tree.Path("res"), "--json"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(Findings(r, prefix),
            (FoundSet{
                {"Shop_de.properties", 3, "warning", "typed-form-unknown"},
                {"Shop_es.properties", 4, "error", "typed-mismatch"},
                {"Shop_fr.properties", 1, "warning", "placeholder-missing"},
                {"Shop_fr.properties", 2, "warning", "placeholder-extra"},
                {"Shop_fr.properties", 3, "error", "typed-mismatch"},
                {"Shop_fr.properties", 4, "error", "unsafe-conversion"},
                {"Shop_fr.properties", 5, "warning", "extra-key"},
                {"Shop_fr.properties", 0, "warning", "missing-key"},
                {"DE/App.lang", 0, "warning", "missing-key"},
                {"DE/App.lang", 0, "warning", "missing-key"},
                {"FR/App.lang", 3, "warning", "placeholder-missing"},
                {"FR-CA/App.lang", 3, "warning", "placeholder-extra"},
                {"FR-CA/App.lang", 5, "warning", "extra-key"},
                {"FR-CA/App.lang", 1, "error", "lang-differing-charset"},
            }))
      << r.out;
  // The tuples cannot tell which keys are missing, so these are gathered from the JSON: Plain from
  // Shop_fr, Bye and OK from DE.
  std::set<std::string> missing;
  for (const json& f : json::parse(r.out)) {
    if (f["code"] == "missing-key") missing.insert(f["key"].get<std::string>());
    if (f["code"] == "typed-form-unknown") {
      // The code leaves the form open, so the message has to name the one the German text breaks.
      EXPECT_NE(f["message"].get<std::string>().find("breaks insert-variable:"),
                std::string::npos)
          << f["message"];
    }
  }
  EXPECT_EQ(missing, (std::set<std::string>{"Plain", "Bye", "OK"}));
}

TEST_F(GateTreeTest, TheTypedFormOptionDecidesForTheWholeTree) {
  ToolRunner tool(tree);
  const ChildResult r =
      tool.Run({"check", "--resources", tree.Path("res"), "--json",
                "--typed-form", "insert-variable-va", "Shop"});
  FoundSet typed;
  for (const Found& f : Findings(r, prefix)) {
    // Five letters cover both typed-mismatch and typed-form-unknown. Shop's other findings, such
    // as extra-key, stay out of the comparison.
    if (std::get<3>(f).compare(0, 5, "typed") == 0) typed.insert(f);
  }
  // German and Spanish reorder as insert-variable-va wants; French does not.
  EXPECT_EQ(typed,
            (FoundSet{{"Shop_fr.properties", 3, "error", "typed-mismatch"}}))
      << r.out;
}

TEST_F(GateTreeTest, AnotherReferenceAndApplicationsCanBeChosen) {
  ToolRunner tool(tree);
  // The roles are swapped: Bonjour in FR has no placeholder, so the %0 that French lacked before
  // is now surplus in English. The App at the end limits the run to one application.
  const ChildResult r = tool.Run({"check", "--resources", tree.Path("res"),
                                  "--json", "--reference", "fr", "App"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // Against French, English's "Hello %0" has the extra placeholder.
  const FoundSet found = Findings(r, prefix);
  EXPECT_EQ(found.count({"EN/App.lang", 3, "warning", "placeholder-extra"}), 1u)
      << r.out;
  EXPECT_EQ(found.count({"FR/App.lang", 3, "warning", "placeholder-missing"}),
            0u)
      << r.out;
  // The Shop bundles lie in the same tree and would turn up here if the application named were
  // ignored.
  for (const Found& f : found)
    EXPECT_EQ(std::get<0>(f).find("Shop"), std::string::npos) << r.out;
}

// The ends of a translation against its reference, U+FFFD, and which codes
// a check reports: --disable, --enable, and "# ryxlate:" comments in a file.
class GateTextEdgesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lead opens with a line feed that French drops, and Trail closes with one in both languages.
    // Both has it at the end here and at the start in French, two differences that make one
    // finding. Same opens with equal white space in both, so it raises nothing, and Untranslated
    // has no French entry.
    tree.WriteFile("res/App.properties",
                   "Lead=\\nSee below\n"
                   "Trail=Done\\n\n"
                   "Spaced=Name: \\\n\n"
                   "Plain=Plain\n"
                   "Text=Cafe\n"
                   "Same=\\  indented\n"
                   "Both=Y\\n\n"
                   "Untranslated=u\n");
    // Spaced loses the space that ended "Name: ", and Plain gains one at its start; the backslash
    // keeps that space from being skipped as the gap after the equals sign. EF BF BD is U+FFFD in
    // UTF-8: valid bytes that commonly mark a character lost in a conversion.
    fr = tree.WriteFile("res/App_fr.properties",
                        "Lead=Voir ci-dessous\n"     // 1
                        "Trail=Fini\\n\n"            // 2
                        "Spaced=Nom:\n"              // 3
                        "Plain=\\ Simple\n"          // 4
                        "Text=Caf\xEF\xBF\xBD\n"     // 5
                        "Same=\\  indent\xC3\xA9\n"  // 6
                        "Both=\\nX\n");              // 7
  }
  // The relative res makes file names come out as res/App_fr.properties, so nothing has to be
  // stripped. The helper also expects exit code 0, which restricts it to options that leave no
  // error and do not include --strict.
  FoundSet Check(const std::vector<std::string>& options) {
    std::vector<std::string> argv = {"check", "--resources", "res", "--json"};
    argv.insert(argv.end(), options.begin(), options.end());
    const ChildResult r = ToolRunner(tree).Run(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Findings(r);
  }
  TempTree tree;
  std::string fr;
};

TEST_F(GateTextEdgesTest, EachEndAndTheReplacementCharacterHaveTheirCode) {
  const std::string file = "res/App_fr.properties";
  EXPECT_EQ(Check({}), (FoundSet{{file, 1, "warning", "newline-mismatch"},
                                 {file, 3, "warning", "whitespace-mismatch"},
                                 {file, 4, "warning", "whitespace-mismatch"},
                                 {file, 5, "warning", "replacement-character"},
                                 {file, 7, "warning", "newline-mismatch"},
                                 {file, 0, "warning", "missing-key"}}));
  // Codes can share one list, with a space after the comma, and the option can be repeated; the
  // lists add up.
  EXPECT_EQ(Check({"--disable", "newline-mismatch, missing-key", "--disable",
                   "whitespace-mismatch"}),
            (FoundSet{{file, 5, "warning", "replacement-character"}}));
  EXPECT_EQ(Check({"--disable", "all", "--enable", "replacement-character"}),
            (FoundSet{{file, 5, "warning", "replacement-character"}}));
  // Where both options cover a code, --enable prevails, so this equals a run without options.
  EXPECT_EQ(Check({"--disable", "all", "--enable", "all"}), Check({}));
  // A misspelt code would leave its findings in without a word.
  for (const char* option : {"--disable", "--enable"}) {
    // missing-key in the same list is spelt right, yet the whole run is refused and prints no
    // findings.
    const ChildResult r = ToolRunner(tree).Run(
        {"check", "--resources", "res", option, "missing-key,newline-mismach"});
    EXPECT_EQ(r.exitCode, 2) << option;
    EXPECT_NE(r.err.find("no code is called 'newline-mismach'"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(GateTextEdgesTest, CommentsInTheFileSwitchCodesOffAndOn) {
  const std::string file = "res/App_fr.properties";
  tree.WriteFile("res/App_fr.properties",
                 "# ryxlate: disable=missing-key\n"  // 1
                 "#ryxlate: disable = newline-mismatch,whitespace-mismatch\n"
                 "Lead=Voir ci-dessous\n"                   // 3
                 "Spaced=Nom:\n"                            // 4
                 "# ryxlate: enable=whitespace-mismatch\n"  // 5
                 "Plain=\\ Simple\n"                        // 6
                 "Both=\\nX\n");                            // 7
  // One of four mismatches is left: Lead and Both are silenced as newline-mismatch and Spaced as
  // whitespace-mismatch, while Plain comes after the enable.
  EXPECT_EQ(Check({}), (FoundSet{{file, 6, "warning", "whitespace-mismatch"}}));
  // --enable wins over a file's comment.
  EXPECT_EQ(Check({"--enable", "newline-mismatch"}),
            (FoundSet{{file, 3, "warning", "newline-mismatch"},
                      {file, 6, "warning", "whitespace-mismatch"},
                      {file, 7, "warning", "newline-mismatch"}}));
  // The same comments in a file checked on its own.
  tree.WriteFile("one.properties",
                 "# ryxlate: disable=empty-value\nempty=\n"
                 "# ryxlate: enable=empty-value\nagain=\n");
  const ChildResult r =
      ToolRunner(tree).Run({"check", "--json", "one.properties"});
  EXPECT_EQ(Findings(r),
            (FoundSet{{"one.properties", 4, "warning", "empty-value"}}));
  // A misspelt code or directive switches nothing and is reported, in a
  // ".properties" and in a ".lang" file alike.
  tree.WriteFile("typo.properties",
                 "# ryxlate: disable=empty-valu,empty-value\nempty=\n"
                 "# ryxlate: disabel=empty-value\n");
  // A dictionary comment starts with a semicolon instead of #. The shortened al is reported, not
  // completed to all.
  tree.WriteFile("typo.lang",
                 "Long Name English\n; ryxlate: enable=al\n\nKey A\nValue a\n");
  const ChildResult typo =
      ToolRunner(tree).Run({"check", "--json", "typo.properties", "typo.lang"});
  EXPECT_EQ(Findings(typo),
            (FoundSet{{"typo.properties", 1, "warning", "directive-unknown"},
                      {"typo.properties", 3, "warning", "directive-unknown"},
                      {"typo.lang", 2, "warning", "directive-unknown"}}));
  const ChildResult text = ToolRunner(tree).Run({"check", "typo.properties"});
  EXPECT_NE(text.out.find("typo.properties:1: warning: disable names "
                          "'empty-valu', which is no code of the gate; "
                          "ignored [directive-unknown]"),
            std::string::npos)
      << text.out;
}

TEST_F(GateTextEdgesTest, SummaryCountsPerCodeAndLocale) {
  ToolRunner tool(tree);
  const ChildResult r = tool.Run({"check", "--resources", "res", "--summary"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The counts replace the single findings: 1 + 2 + 1 + 2 makes the 6 of the heading, and App_fr's
  // findings all go to fr.
  EXPECT_EQ(
      SplitLines(r.out),
      (std::vector<std::string>{
          "6 finding(s)", "  1 warning missing-key",
          "  2 warning newline-mismatch", "  1 warning replacement-character",
          "  2 warning whitespace-mismatch", "by locale:", "  6 fr"}));
  // --summary changes what is printed, not the verdict: six warnings still fail under --strict.
  EXPECT_EQ(tool.Run({"check", "--resources", "res", "--summary", "--strict"})
                .exitCode,
            1);
  // A locale's bundle and dictionary files count together, under the
  // spelling a host asks it by.
  tree.WriteFile("res/EN/Dict.lang",
                 "Long Name E\n\nKey A\nValue a\nKey B\nValue b\n");
  tree.WriteFile("res/FR/Dict.lang", "Long Name F\n\nKey A\nValue a\n");
  // FR lacks B as well and cannot serve it to fr-CA, so B counts as missing here too.
  tree.WriteFile("res/FR-CA/Dict.lang", "Long Name F\n\nKey A\nValue a\n");
  // Holds one of the eight keys of App.properties. What App_fr has does not count for this bundle,
  // whereas a dictionary directory such as FR-CA can lean on its language's files.
  tree.WriteFile("res/App_fr_CA.properties", "Untranslated=u\n");
  // With the other codes of App_fr switched off, the totals per locale can be checked by counting
  // missing keys.
  const ChildResult both = tool.Run(
      {"check", "--resources", "res", "--summary", "--json", "--disable",
       "newline-mismatch,whitespace-mismatch,replacement-character"});
  // fr: App_fr and FR/ lack one key each; fr-CA: App_fr_CA lacks seven,
  // FR-CA/ one.
  EXPECT_EQ(json::parse(both.out)["locales"],
            json::parse(R"({"fr": 2, "fr-CA": 8})"))
      << both.out;
}

// An application with no reference locale cannot be compared: check says so
// in a note naming the tree, stats in a note, and both go on with the other
// applications; stats refuses when it has nothing at all to count.
TEST(GateNoReferenceTest, CheckAndStatsNoteItAndGoOn) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App_fr.properties", "A=b\n");
  const ChildResult r =
      tool.Run({"check", "--resources", tree.Path("res"), "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Findings(r),
            (FoundSet{{tree.Path("res"), 0, "note", "no-reference"}}))
      << r.out;
  const ChildResult stats =
      tool.Run({"stats", "--resources", tree.Path("res"), "App"});
  EXPECT_EQ(stats.exitCode, 2) << stats.out;
  EXPECT_NE(stats.err.find("App has no reference"), std::string::npos)
      << stats.err;
  // Beside an application that has one, stats counts that one and notes
  // the other.
  tree.WriteFile("res/Base.properties", "A=Apple\nB=Banana\n");
  // A without B makes 1 of 2 keys, the 50.0% searched for below.
  tree.WriteFile("res/Base_fr.properties", "A=Pomme\n");
  const ChildResult both = tool.Run({"stats", "--resources", tree.Path("res")});
  EXPECT_EQ(both.exitCode, 0) << both.err;
  EXPECT_NE(both.out.find("fr       50.0%"), std::string::npos) << both.out;
  EXPECT_NE(both.err.find("note: App has no reference"), std::string::npos)
      << both.err;
  const ChildResult asJson =
      tool.Run({"stats", "--resources", tree.Path("res"), "--json"});
  // Standard output parses as JSON although App is passed over, and with one application counted
  // it is that application's object.
  EXPECT_EQ(asJson.exitCode, 0) << asJson.err;
  EXPECT_EQ(json::parse(asJson.out)["application"], "Base") << asJson.out;
  const ChildResult checked =
      tool.Run({"check", "--resources", tree.Path("res"), "--json"});
  EXPECT_EQ(
      Findings(checked).count({tree.Path("res"), 0, "note", "no-reference"}),
      1u)
      << checked.out;
  // Named, the French bundle is the reference and the default bundle is absent.
  EXPECT_EQ(tool.Run({"check", "--resources", tree.Path("res"), "--strict",
                      "--reference", "fr", "App"})
                .exitCode,
            0);
}

// Plural forms as libRyXlatePlus reads them: the CLDR rules of each locale
// say which categories its translation needs.
// A bundle file whose "-" spelling the catalogue does not register: the
// warning names what a host asking that spelling gets, and the file name that
// would serve it; writing that file ends the warning and serves the host.
TEST(GateUnreachableTest, AHyphenSpellingThatReachesAnotherFileIsNamed) {
  TempTree tree;
  tree.WriteFile("res/App.properties", "Which=App\n");
  tree.WriteFile("res/App_fil_PH.properties", "Which=fil_PH\n");
  tree.WriteFile("res/App_fr_CA.properties", "Which=fr_CA\n");  // fr-CA too
  tree.WriteFile("res/App_x_.properties", "Which=x_\n");
  // Solo has no default bundle, so asking haw-US reaches no bundle at all, while fil-PH ends at
  // App.properties.
  tree.WriteFile("res/Solo_haw_US.properties", "Which=haw_US\n");
  ToolRunner tool(tree);
  const std::string res = tree.Path("res");

  // Runs the tool afresh on each call, so a call after a WriteFile judges the tree as it is by
  // then. Findings with another code are passed over.
  const auto unreachable = [&] {
    std::map<std::string, std::string> found;  // file -> message
    const ChildResult r = tool.Run({"check", "--resources", res, "--json"});
    for (const json& f : json::parse(r.out)) {
      if (f["code"] != "locale-unreachable") continue;
      EXPECT_EQ(f["severity"], "warning");
      // Cuts the resource path and its slash, res.size() + 1 characters, so the map's key is a
      // name such as App_x_.properties.
      found[f["file"].get<std::string>().substr(res.size() + 1)] =
          f["message"].get<std::string>();
    }
    return found;
  };
  const std::map<std::string, std::string> found = unreachable();
  // Three of the four locale bundles are named; App_fr_CA is not among them, since it answers to
  // both spellings.
  ASSERT_EQ(found.size(), 3u);
  // says lists parts the message must contain, which leaves the wording between them free.
  struct Case {
    const char* file;
    std::vector<std::string> says;
  };
  for (const Case& c : std::vector<Case>{
           {"App_fil_PH.properties",
            {"'fil_PH' but not 'fil-PH'", "asking 'fil-PH' gets App.properties",
             "App_fil-PH.properties would serve it"}},
           {"App_x_.properties",
            {"not 'x-'", "gets App.properties",
             "App_x-.properties would serve it"}},
           {"Solo_haw_US.properties",
            {"not 'haw-US'", "no bundle but the dictionary files of 'HAW-US'",
             "Solo_haw-US.properties would serve it"}}}) {
    const auto it = found.find(c.file);
    // An assertion rather than an expectation, because the loop below reads through the iterator.
    ASSERT_NE(it, found.end()) << c.file;
    for (const std::string& part : c.says) {
      EXPECT_NE(it->second.find(part), std::string::npos)
          << c.file << ": " << it->second;
    }
  }

  // The file the warning names serves the spelling, and ends the warning.
  EXPECT_EQ(
      tool.Run({"get", "--resources", "res", "App", "fil-PH", "Which"}).out,
      "Which=App\n");
  // The same get now answers fil-PH instead of App: until this file exists, a host asking with the
  // hyphen falls back to the default bundle.
  tree.WriteFile("res/App_fil-PH.properties", "Which=fil-PH\n");
  EXPECT_EQ(
      tool.Run({"get", "--resources", "res", "App", "fil-PH", "Which"}).out,
      "Which=fil-PH\n");
  // App_fil_PH.properties is still in the tree; its warning ends because the hyphen spelling now
  // has a file of its own.
  EXPECT_EQ(unreachable().count("App_fil_PH.properties"), 0u);

  // A dictionary directory no locale string reads: named with the directory
  // a host asking its spelling reads; the directories locales read are not.
  tree.WriteFile("res/FR/Dict.lang", "Long Name F\n\nKey Which\nValue FR\n");
  tree.WriteFile("res/FR-CA/Dict.lang",
                 "Long Name F\n\nKey Which\nValue FR-CA\n");
  tree.WriteFile("res/FR-CAN/Dict.lang",
                 "Long Name F\n\nKey Which\nValue FR-CAN\n");
  // The warning names the directory the lookup would go to, ZH-TW, even though this tree has none.
  tree.WriteFile("res/ZH-HANT-TW/Dict.lang",
                 "Long Name Z\n\nKey Which\nValue ZH-HANT-TW\n");
  const std::map<std::string, std::string> dictionaries = unreachable();
  for (const auto& [file, says] :
       std::vector<std::pair<std::string, std::string>>{
           {"FR-CAN/Dict.lang", "a host asking 'fr-CAN' reads 'FR'"},
           {"ZH-HANT-TW/Dict.lang",
            "a host asking 'zh-HANT-TW' reads 'ZH-TW'"}}) {
    const auto it = dictionaries.find(file);
    ASSERT_NE(it, dictionaries.end()) << file;
    EXPECT_NE(it->second.find(says), std::string::npos) << it->second;
  }
  EXPECT_EQ(dictionaries.count("FR/Dict.lang") +
                dictionaries.count("FR-CA/Dict.lang"),
            0u);
  // Confirms the warning by what a host gets: the value comes from FR, although FR-CAN exists and
  // holds the same key.
  EXPECT_EQ(
      tool.Run({"get", "--resources", "res", "Dict", "fr-CAN", "Which"}).out,
      "Which=FR\n");
}

TEST(GatePluralTest, AFormTheLocalesRulesNeedIsMissing) {
  TempTree tree;
  tree.WriteFile("res/Pl.properties",
                 "files[one]=%0 file\nfiles[other]=%0 files\nTitle=Files\n");
  // Polish uses the categories one, few, many and other. The form many is in neither this file nor
  // the reference, so comparing the two lists of keys would not find it; the locale's own rules
  // do.
  tree.WriteFile(
      "res/Pl_pl.properties",
      "files[one]=%0 plik\n"     // 1
      "files[few]=%0 pliki\n"    // 2: needed by Polish, not extra
      "files[other]=%0 pliku\n"  // 3: plural-missing (many) names this line
      "Title=Pliki\n");
  // Japanese uses "other" only: its lack of "files[one]" is no missing key.
  tree.WriteFile("res/Pl_ja.properties",
                 "files[other]=%0 "
                 "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\nTitle=x\n");
  ToolRunner tool(tree);
  const ChildResult r =
      tool.Run({"check", "--resources", tree.Path("res"), "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Findings(r, tree.Path("res") + "/"),
            (FoundSet{{"Pl_pl.properties", 3, "warning", "plural-missing"}}))
      << r.out;
  // The finding sits at an existing form, while its key names the form to add.
  EXPECT_EQ(json::parse(r.out)[0]["key"], "files[many]");
  const json stats = json::parse(
      tool.Run({"stats", "--resources", tree.Path("res"), "--json"}).out);
  EXPECT_EQ(stats["locales"][0]["locale"], "ja");
  // Three reference entries count as two: files[one] is left out for Japanese, which leaves
  // files[other] and Title. Both are translated, hence 100 percent.
  EXPECT_EQ(stats["locales"][0]["reference_keys"], 2);
  EXPECT_EQ(stats["locales"][0]["percent"], 100.0);
  // Index 1 is Polish, after ja. files[few] has no counterpart in the reference and is still not
  // extra.
  EXPECT_EQ(stats["locales"][1]["extra"], json::array());
}

// Ties the examples to the gate: a single warning fails under --strict, and a locale below 100
// percent fails the second run. A text added to an example's reference therefore needs its
// translations in the same change.
TEST(GateExamplesTest, TheShippedExamplesAreCleanUnderStrict) {
  TempTree tree;
  ToolRunner tool(tree);
  const ChildResult r = tool.Run(
      {"check", "--resources", ExamplesDir() + "/resources", "--strict"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  const ChildResult stats =
      tool.Run({"stats", "--resources", ExamplesDir() + "/resources",
                "--min-percent", "100"});
  EXPECT_EQ(stats.exitCode, 0) << stats.out << stats.err;
}

// Four reference keys; the counts below are worked out by hand.
class GateStatsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.WriteFile("res/Base.properties",
                   "A=Apple\nB=Banana\nC=Cherry\nD=Date\n");
    // French touches each count: a matches A without regard to case, B equals the reference and
    // still counts as translated, the empty C does not, D is missing and X is extra. That makes 2
    // of 4.
    tree.WriteFile("res/Base_fr.properties",
                   "a=Pomme\nB=Banana\nC=\nX=extra\n");
    tree.WriteFile("res/Base_de.properties", "A=Apfel\nB=Banane\nC=Kirsche\n");
    // The keys stand in reverse order, but they are matched by name, so Italian is complete.
    tree.WriteFile("res/Base_it.properties",
                   "D=Dattero\nC=Ciliegia\nB=Banana\nA=Mela\n");
  }
  TempTree tree;
};

TEST_F(GateStatsTest, JsonHasTheCountsOfEveryLocale) {
  ToolRunner tool(tree);
  const ChildResult r =
      tool.Run({"stats", "--resources", tree.Path("res"), "--json", "Base"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string res = tree.Path("res") + "/";
  // An empty string stands for the default bundle as the reference. Object members compare in any
  // order but arrays by position, so the locales must come as de, fr, it. json::array() is needed
  // for the empty lists, as a bare pair of braces would give null. The percentage is translated
  // over reference keys: 3 / 4 gives 75.0.
  const json expected = {{"application", "Base"},
                         {"reference", ""},
                         {"locales",
                          {{{"locale", "de"},
                            {"files", {res + "Base_de.properties"}},
                            {"reference_keys", 4},
                            {"translated", 3},
                            {"missing", {"D"}},
                            {"empty", 0},
                            {"same_as_reference", 0},
                            {"extra", json::array()},
                            {"percent", 75.0}},
                           {{"locale", "fr"},
                            {"files", {res + "Base_fr.properties"}},
                            {"reference_keys", 4},
                            {"translated", 2},
                            {"missing", {"D"}},
                            {"empty", 1},
                            {"same_as_reference", 1},
                            {"extra", {"X"}},
                            {"percent", 50.0}},
                           {{"locale", "it"},
                            {"files", {res + "Base_it.properties"}},
                            {"reference_keys", 4},
                            {"translated", 4},
                            {"missing", json::array()},
                            {"empty", 0},
                            {"same_as_reference", 1},
                            {"extra", json::array()},
                            {"percent", 100.0}}}}};
  EXPECT_EQ(json::parse(r.out), expected) << r.out;
}

TEST_F(GateStatsTest, TextRowsAreSortedAndMinPercentFails) {
  ToolRunner tool(tree);
  const ChildResult r = tool.Run(
      {"stats", "--resources", tree.Path("res"), "--min-percent", "60"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  // rfind from position 0 tests for a prefix, so the rest of a row is left open.
  EXPECT_EQ(lines[0].rfind("Base: reference (default), 4 keys", 0), 0u)
      << lines[0];
  // The bar has 20 cells of 5 percent each, so 75 fills 15 and 50 fills 10. The first count after
  // 3/4 is the missing D.
  EXPECT_EQ(lines[2].rfind("de       75.0% [###############.....]        3/4   "
                           "    1     0    0     0  ",
                           0),
            0u)
      << lines[2];
  EXPECT_EQ(lines[3].rfind("fr       50.0% [##########..........]        2/4   "
                           "    1     1    1     1  ",
                           0),
            0u)
      << lines[3];
  EXPECT_EQ(lines[4].rfind("it      100.0%", 0), 0u) << lines[4];
  // The limit is inclusive: French stands at exactly 50.0 and passes. At 60 it failed the run
  // alone, although the other two locales were above.
  EXPECT_EQ(tool.Run({"stats", "--resources", tree.Path("res"), "--min-percent",
                      "50"})
                .exitCode,
            0);
  // Against German, the Italian "D" is extra and the others are complete.
  const json de =
      json::parse(tool.Run({"stats", "--resources", tree.Path("res"),
                            "--reference", "de", "--json"})
                      .out);
  EXPECT_EQ(de["reference"], "de");
  // With German as the reference, the default bundle is compared like a translation, and its empty
  // name sorts first. Index 2 is therefore Italian, after the default bundle and fr.
  EXPECT_EQ(de["locales"][0]["locale"], "");
  EXPECT_EQ(de["locales"][2]["extra"], json({"D"}));
}

TEST_F(GateStatsTest, WithoutResourcesTheLibrarysSearchFindsTheDirectory) {
  tree.WriteFile("work/resources/Base.properties", "A=Apple\nB=Banana\n");
  tree.WriteFile("work/resources/Base_fr.properties", "A=Pomme\n");
  ToolRunner tool(tree);
  // Without --resources the tool has to find work/resources from its working directory. French has
  // 1 of 2 keys, below 90 here and enough for the 50 of the second run.
  const ChildResult r = tool.Run({"stats", "--min-percent", "90"}, {}, "work");
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("fr       50.0%"), std::string::npos) << r.out;
  EXPECT_EQ(tool.Run({"stats", "--min-percent", "50"}, {}, "work").exitCode, 0);
}

// Real files of another project: Java-style escapes, and locales that lack
// keys of the default bundle.
TEST(GateRealDataTest, TomcatBundlesShowEscapesAndTheirStatistics) {
  TempTree tree;
  ToolRunner tool(tree);
  // The macro must be a string literal, since it is joined with /tomcat at compile time; the build
  // has to define it.
  const std::string data = RYX_TEST_DATA_DIR "/tomcat";
  const ChildResult r = tool.Run({"check", "--resources", data, "--json"});
  EXPECT_EQ(r.exitCode, 0) << r.err;  // warnings only
  bool seen = false;
  for (const json& f : json::parse(r.out)) {
    if (f["file"] == data + "/LocalStrings_fr.properties" && f["line"] == 19) {
      EXPECT_EQ(f["code"], "unicode-escape");
      EXPECT_EQ(f["key"], "asn1Parser.lengthInvalid");
      EXPECT_NE(f["message"].get<std::string>().find(
                    "invalide [{0}] a u00e9tu00e9 rapportu00e9e"),
                std::string::npos)
          << f["message"];
      seen = true;
    }
  }
  EXPECT_TRUE(seen) << r.out;
  EXPECT_EQ(tool.Run({"check", "--resources", data, "--strict"}).exitCode, 1);
  // The counts per code and per locale. The files have no translation that
  // differs from its reference in the line feeds or white space at its
  // ends, and none with U+FFFD: the checks for those raise no false alarm
  // on them (Japanese and Chinese included).
  const json summary = json::parse(
      tool.Run({"check", "--resources", data, "--summary", "--json"}).out);
  // The sums agree both ways: 36 + 2 + 2 + 68 by code and 27 + 23 + 31 + 27 by locale give 108. A
  // change to the data files means recounting both.
  EXPECT_EQ(summary["total"], 108);
  EXPECT_EQ(summary["codes"], json({{"missing-key", 36},
                                    {"placeholder-extra", 2},
                                    {"placeholder-missing", 2},
                                    {"unicode-escape", 68}}));
  EXPECT_EQ(summary["locales"],
            json({{"es", 27}, {"fr", 23}, {"ja", 31}, {"zh-CN", 27}}));
  // A code without findings is left out of codes altogether, not listed with 0.
  for (const char* code :
       {"newline-mismatch", "whitespace-mismatch", "replacement-character"})
    EXPECT_EQ(summary["codes"].count(code), 0u) << code;

  const json stats =
      json::parse(tool.Run({"stats", "--resources", data, "--json"}).out);
  EXPECT_EQ(stats["application"], "LocalStrings");
  // Translated and missing add up to the 27 reference keys, such as 16 + 11 for zh-CN. The missing
  // ones, 25 + 0 + 0 + 11, are the 36 missing-key findings of the summary.
  struct Row {
    const char* locale;
    int translated;
    std::size_t missing;
  } rows[] = {{"es", 2, 25}, {"fr", 27, 0}, {"ja", 27, 0}, {"zh-CN", 16, 11}};
  // Checked first because the loop indexes four entries; rows has to follow the order in which the
  // tool sorts the locales.
  ASSERT_EQ(stats["locales"].size(), 4u) << stats.dump();
  for (std::size_t i = 0; i < 4; ++i) {
    const json& row = stats["locales"][i];
    EXPECT_EQ(row["locale"], rows[i].locale);
    EXPECT_EQ(row["reference_keys"], 27);
    EXPECT_EQ(row["translated"], rows[i].translated) << rows[i].locale;
    EXPECT_EQ(row["missing"].size(), rows[i].missing) << rows[i].locale;
  }
}

}  // namespace
