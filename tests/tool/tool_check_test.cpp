// SPDX-License-Identifier: Apache-2.0
// ryxlate check: the library's own diagnostics, as FILE:LINE: error: MESSAGE
// lines, with the warnings and notes of the release gate beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::ExamplesDir;
using ryx::test::SplitLines;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

using Lines = std::vector<std::string>;

// One line of every kind the ".properties" reader reports, and lines of the
// Java-style dialect that this one reads differently without complaint.
constexpr char kBrokenProperties[] =
    "Greeting=Hello\n"          // 1
    "no separator here\n"       // 2: no '='
    "colon: is no separator\n"  // 3: no '='
    "bad=\xC0\xAF\n"            // 4: overlong form
    "# comment\n"               // 5
    "!bang=is a key\n"          // 6
    "cut=one\\\n"               // 7: continued...
    "\xE0\x80\x80\n"            // 8: ...by a line that is not UTF-8
    "after=\xFF\n"              // 9: byte FF
    "last=ok";                  // 10

TEST(CheckPropertiesTest, ReportsEveryKindOfProblemWithFileAndLine) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("work/broken.properties", kBrokenProperties);
  const ChildResult r = tool.Run({"check", "broken.properties"}, {}, "work");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(
      SplitLines(r.out),
      (Lines{
          "broken.properties:2: error: does not contain '='. Skipped",
          "broken.properties:3: error: does not contain '='. Skipped",
          "broken.properties:4: error: contains non-UTF-8 character(s). "
          "Skipped",
          "broken.properties:6: warning: key '!bang' starts with '!', which "
          "begins "
          "no comment here; use '#' [bang-comment]",
          "broken.properties:8: error: contains non-UTF-8 character(s). "
          "Skipped",
          "broken.properties:8: warning: the value of 'cut' (line 7) ends in a "
          "backslash but is ended by an empty line [continuation-ended]",
          "broken.properties:9: error: contains non-UTF-8 character(s). "
          "Skipped"}));
  EXPECT_EQ(r.err, "");
}

// Every loader message, in the order of the lines that raise it.
constexpr char kBrokenLang[] =
    "Long Name Broken\n"          // 1
    "Charset UTF-8\n"             // 2
    "Frobnicate yes\n"            // 3: no directive
    "Character Set ISO-8859-1\n"  // 4: a second, differing charset
    "\n"                          // 5: the header ends
    "Key A\n"                     // 6
    "Key B\n"                     // 7: A had no value
    "Value b\n"                   // 8
    "Value again\n"               // 9: a second value
    "Label x\n"                   // 10: a label without a button
    "& stray\n"                   // 11: nothing to continue
    "nonsense here\n"             // 12
    "Key\tTabbed\n"               // 13: a tab is no separator
    "Button OK\n";                // 14: no label before the end (15)

TEST(CheckLangTest, ReportsEveryKindOfProblemWithFileAndLine) {
  TempTree tree;
  ToolRunner tool(tree);
  const std::string file = tree.WriteFile("work/FR/MyApp.lang", kBrokenLang);
  const ChildResult r = tool.Run({"check", file});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string f = file;
  EXPECT_EQ(
      SplitLines(r.out),
      (Lines{
          f + ":3: error: Illegal Header Directive in " + f +
              " at line #3: Frobnicate yes",
          f + ":4: error: " + f +
              " contains a differing value for CHARSET from default language",
          f + ":7: error: Two KEY clauses without intervening VALUE in " + f +
              " at line #7: Key B",
          f + ":9: error: VALUE found without a KEY in " + f +
              " at line #9: Value again",
          f + ":9: note: this Value follows no Key; it is dropped, and with it "
              "the complete "
              "entry of the Key at line 7",
          f + ":10: error: VALUE found without a KEY in " + f +
              " at line #10: Label x",
          f + ":10: note: this Label follows no Button; it is dropped",
          f + ":11: error: Unrecognized continuation text in " + f +
              " at line #11: & stray",
          f + ":12: error: Unrecognized text in " + f +
              " at line #12: nonsense here",
          f + ":13: error: Unrecognized text in " + f +
              " at line #13: Key\\tTabbed",
          f + ":15: error: Two KEY clauses without intervening VALUE in " + f +
              " at line #15: ",
          f + ":15: note: the Button at line 14 got no Label before the end of "
              "the file; "
              "it is dropped",
      }));
}

// A Value or Label clause without its Key or Button drops the complete entry
// still being collected, which the reader's message does not say: the note
// names that entry, and only when there is one.
TEST(CheckLangTest, NotesNameTheCompleteEntryThatAStrayValueDrops) {
  struct Case {
    const char* body;  // after "Charset UTF-8" and the empty line (lines 1, 2)
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"Key A\nValue a\nLabel x\n",
       {"5: note: this Label follows no Button; it is dropped, and with it the "
        "complete entry of the "
        "Key at line 3"}},
      {"Button OK\nLabel ok\n& more\nValue v\n",
       {"6: note: this Value follows no Key; it is dropped, and with it the "
        "complete entry of the "
        "Button at line 3"}},
      // The first stray Value already dropped the entry: the second drops
      // itself only.
      {"Key A\nValue a\nValue b\nValue c\nLabel d\n",
       {"5: note: this Value follows no Key; it is dropped, and with it the "
        "complete entry of the "
        "Key at line 3",
        "7: note: this Label follows no Button; it is dropped"}},
  };
  for (const Case& c : cases) {
    TempTree tree;
    ToolRunner tool(tree);
    const std::string file =
        tree.WriteFile("e.lang", std::string("Charset UTF-8\n\n") + c.body);
    const ChildResult r = tool.Run({"check", file});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    Lines notes;
    for (const std::string& line : SplitLines(r.out)) {
      if (line.find(": note: ") != std::string::npos)
        notes.push_back(line.substr(file.size() + 1));
    }
    EXPECT_EQ(notes, c.notes) << c.body;
  }
}

TEST(CheckTest, CleanFilesReportNothing) {
  TempTree tree;
  ToolRunner tool(tree);
  std::vector<std::string> args = {"check"};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           ExamplesDir() + "/resources")) {
    if (entry.is_regular_file()) args.push_back(entry.path().string());
  }
  ASSERT_GT(args.size(), 5u);
  const ChildResult r = tool.Run(args);
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // --json with nothing to report is an empty array.
  args.insert(args.begin() + 1, "--json");
  EXPECT_EQ(tool.Run(args).out, "[]\n");
}

TEST(CheckTest, SeveralFilesKeepTheirOwnProblemsApart) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("a.properties", "x\n");
  tree.WriteFile("b.properties", "ok=1\n");
  tree.WriteFile("c.lang", "Name C\n\nKey K\n");
  tree.WriteFile("d.lang", "Name D\n\nKey K\nValue V\n");
  const ChildResult r =
      tool.Run({"check", "a.properties", "b.properties", "c.lang", "d.lang"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(SplitLines(r.out),
            (Lines{"a.properties:1: error: does not contain '='. Skipped",
                   "c.lang:4: error: Two KEY clauses without intervening VALUE "
                   "in c.lang "
                   "at line #4: ",
                   "c.lang:4: note: the Key at line 3 got no Value before the "
                   "end of the file; "
                   "it is dropped"}));
}

TEST(CheckTest, JsonCarriesFileLineAndMessageAsValidUtf8) {
  TempTree tree;
  ToolRunner tool(tree);
  // The quoted line holds a quote, a backslash and a byte that is not UTF-8.
  tree.WriteFile("x.lang", "Name X\n\n\"odd\\ \xFF\n");
  const ChildResult r = tool.Run({"check", "--json", "x.lang"});
  EXPECT_EQ(r.exitCode, 1);
  const nlohmann::json all = nlohmann::json::parse(r.out);
  ASSERT_EQ(all.size(), 2u) << r.out;
  EXPECT_EQ(
      all[0],
      (nlohmann::json{
          {"file", "x.lang"},
          {"line", 3},
          {"severity", "error"},
          {"code", "lang-unrecognized-text"},
          {"message",
           "Unrecognized text in x.lang at line #3: \"odd\\ \xEF\xBF\xBD"}}));
  EXPECT_EQ(all[1]["code"], "invalid-utf8");
  EXPECT_EQ(all[1]["severity"], "warning");
}

// The readers hand their diagnostics over as records: each finding keeps its
// line and the stable code of its kind, whatever its message says.
TEST(CheckTest, JsonGivesEachFindingTheStableCodeOfItsKind) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("broken.properties", kBrokenProperties);
  tree.WriteFile("broken.lang", kBrokenLang);
  const ChildResult r =
      tool.Run({"check", "--json", "broken.properties", "broken.lang"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  Lines found;
  for (const nlohmann::json& f : nlohmann::json::parse(r.out)) {
    if (f["severity"] != "error") continue;
    found.push_back(f["file"].get<std::string>() + ":" +
                    std::to_string(f["line"].get<int>()) + " " +
                    f["code"].get<std::string>());
  }
  EXPECT_EQ(found, (Lines{
                       "broken.properties:2 properties-no-separator",
                       "broken.properties:3 properties-no-separator",
                       "broken.properties:4 properties-not-utf8",
                       "broken.properties:8 properties-not-utf8",
                       "broken.properties:9 properties-not-utf8",
                       "broken.lang:3 lang-illegal-header",
                       "broken.lang:4 lang-differing-charset",
                       "broken.lang:7 lang-key-without-value",
                       "broken.lang:9 lang-value-without-key",
                       "broken.lang:10 lang-value-without-key",
                       "broken.lang:11 lang-stray-continuation",
                       "broken.lang:12 lang-unrecognized-text",
                       "broken.lang:13 lang-unrecognized-text",
                       "broken.lang:15 lang-key-without-value",
                   }))
      << r.out;
}

// The library's own search must not reach past the private root: a tool
// installed next to a "resources" directory full of broken files, and a
// variable naming another one, still check only the file given.
TEST(CheckTest, ChecksOnlyTheGivenFileWhereverTheToolLies) {
  TempTree tree;
  ToolRunner tool(tree, "opt/product/bin/ryxlate");
  tree.WriteFile("opt/product/resources/EN/(Common).lang", "garbage\n\nKey\n");
  tree.WriteFile("opt/product/resources/RyxCheck.properties", "garbage\n");
  tree.WriteFile("other/resources/EN/(Common).lang", "garbage\n\nKey\n");
  tree.WriteFile("clean.lang", "Name C\n\nKey K\nValue V\n");
  tree.WriteFile("clean.properties", "k=v\n");
  const ChildResult r = tool.Run({"check", "clean.lang", "clean.properties"},
                                 {{"QALO_HB_ROOT", tree.Path("other")}});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  // Nothing was written into the product's tree.
  EXPECT_FALSE(std::filesystem::exists(tree.Path("opt/product/log")));
}

TEST(CheckTest, HostileContentIsReportedNotFatal) {
  TempTree tree;
  ToolRunner tool(tree);
  std::string nul("k=a\0b\nbad\0line\n", 15);
  tree.WriteFile("nul.properties", nul);
  tree.WriteFile("huge.lang", "Name H\n\nKey K\nValue " +
                                  std::string(100000, 'x') + "\n" +
                                  std::string(9000, '&') + "\n");
  tree.WriteFile("binary.lang", std::string("\x7F"
                                            "ELF\x02\x01\x01\0\0\0\n\xFF\xFE",
                                            13));
  for (const char* file : {"nul.properties", "huge.lang", "binary.lang"}) {
    const ChildResult r = tool.Run({"check", file});
    EXPECT_TRUE(r.exitCode == 0 || r.exitCode == 1)
        << file << ": " << r.exitCode << r.err;
  }
  const ChildResult r = tool.Run({"check", "nul.properties"});
  EXPECT_EQ(SplitLines(r.out),
            (Lines{"nul.properties:2: error: does not contain '='. Skipped"}));
}

TEST(CheckTest, TheKindCanBeNamedForOtherSuffixes) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("texts.txt", "no equals\n");
  EXPECT_EQ(tool.Run({"check", "--as", "properties", "texts.txt"}).out,
            "texts.txt:1: error: does not contain '='. Skipped\n");
  const ChildResult r = tool.Run({"check", "--as", "lang", "texts.txt"});
  EXPECT_EQ(
      r.out,
      "texts.txt:1: error: Illegal Header Directive in texts.txt at line #1: "
      "no equals\n");
}

}  // namespace
