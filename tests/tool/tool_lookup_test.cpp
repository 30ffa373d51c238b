// SPDX-License-Identifier: Apache-2.0
// ryxlate get, explain, dump and format: what the library answers, and why.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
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

// The search is case-sensitive and matches anywhere in the text. A failed expectation on the
// result says only true or false, which is why many callers stream the searched output after it.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A resource tree with bundles of App (no default of its own, so "en"
// serves as one) and dictionary files of Dict, layered by country.
void WriteResources(TempTree& tree, const std::string& dir) {
  // The texts and the line positions below are quoted by the tests, some of which expect a line
  // number. Moving a key to another line breaks the explain tests even where the lookup still
  // works.
  tree.WriteFile(dir + "/App_en.properties", "Greeting=Hello\nOnlyEn=en\n");
  tree.WriteFile(dir + "/App_fr.properties", "Greeting=Bonjour\n");
  // The file holds a backslash at the end of its second line, so "a" and "b" are one value; the
  // blanks that start the continuation are dropped and "Long" reads "ab".
  tree.WriteFile(dir + "/App_fr_CA.properties",
                 "Greeting=Allo\nLong=a\\\n  b\n");
  tree.WriteFile(dir + "/EN/(Common).lang",
                 "Name English\n\nKey Greeting\nValue Hi\n");
  tree.WriteFile(
      dir + "/DE/(Common).lang",
      "Name Deutsch\n\nKey Greeting\nValue Hallo\nKey Bye\nValue Tschüss\n"
      "Button OK\nLabel Gut\n");
  // Only Greeting is overridden for the country. Bye and the button are left out so that a request
  // for de-AT must reach down to DE/(Common).lang for them.
  tree.WriteFile(dir + "/DE-AT/Dict.lang",
                 "Name AT\n\nKey Greeting\nValue Servus\n");
}

// One request and its answer. The line feed that ends the output is left out of the expected text
// and added at the comparison.
struct GetCase {
  const char* app;
  const char* locale;
  const char* key;
  const char* expected;  // the line printed
};

// Each case runs twice, once with the directory given and once with it searched for, and must
// print the same line, so that both ways of finding the tree lead to the same lookup.
TEST(GetTest, PrintsWhatTheLibraryAnswers) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "data/resources");
  // The key is printed as the request spells it, not as the file does: "greeting" finds the entry
  // "Greeting" and prints "greeting=Hello".
  const GetCase cases[] = {
      {"App", "fr", "Greeting", "Greeting=Bonjour"},
      {"App", "fr-CA", "Greeting", "Greeting=Allo"},     // alias of fr_CA
      {"App", "fr_CA", "Long", "Long=ab"},               // a continued value
      {"App", "fr-BE", "Greeting", "Greeting=Bonjour"},  // fallback to fr
      {"App", "de", "OnlyEn", "OnlyEn=en"},              // "en" is the default
      {"App", "", "greeting", "greeting=Hello"},         // keys ignore case
      {"Dict", "de_AT", "Greeting", "Greeting=Servus"},  // most specific file
      {"Dict", "de-AT", "Bye", "Bye=Tschüss"},           // layered below it
      {"Dict", "it", "Greeting", "Greeting=Hi"},         // English fallback
  };
  for (const GetCase& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " " + c.locale + " " + c.key);
    // With --resources, and with the library's own search finding the tree.
    const ChildResult given =
        tool.Run({"get", "--resources", tree.Path("data/resources"), c.app,
                  c.locale, c.key});
    EXPECT_EQ(given.exitCode, 0) << given.err;
    EXPECT_EQ(given.out, std::string(c.expected) + "\n");
    // The variable names the parent of "resources", here "data", while --resources above names the
    // directory itself.
    const ChildResult found =
        tool.Run({"get", c.app, c.locale, c.key},
                 {{"QALO_XLATE_ROOT", tree.Path("data")}});
    EXPECT_EQ(found.out, std::string(c.expected) + "\n");
  }
}

// One missing key neither stops the run nor hides the others: Greeting, asked for first, is still
// printed on the standard output, the two missing keys go to the error output in the order asked,
// and the exit status is 1.
TEST(GetTest, AKeyWithoutTextIsAProblem) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "resources");
  const ChildResult r = tool.Run(
      {"get", "App", "fr", "Greeting", "Nowhere", "Forged\nline"}, {}, ".");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "Greeting=Bonjour\n");
  // A key is shown in the log form: its line feed cannot start a message.
  EXPECT_EQ(r.err,
            "ryxlate get: no text for Nowhere\n"
            "ryxlate get: no text for Forged\\nline\n");
}

// Every "translate.log" below `dir` (links not followed).
Lines LogsBelow(const std::string& dir) {
  // The order of a directory walk is unspecified. That does no harm here because callers compare
  // the list with an empty one only; a test that expects several logs would have to sort it first.
  Lines logs;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (e.path().filename() == "translate.log") logs.push_back(e.path());
  }
  return logs;
}

// Each case first asks for a missing key with no log directory set and looks for stray logs, then
// repeats the request with RYXLATE_LOG_DIR set. The first half must come first, since the second
// one may leave a log in the tree.
TEST(GetTest, LeavesNoLogUnlessAskedAndSaysWhenNoDirectoryIsFound) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::map<std::string, std::string> env;
    bool found;  // a resource directory is in use
  };
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "work/resources");
  const std::string resources = tree.Path("work/resources");
  // A missing key is what makes the library write a log line, so each of these cases asks for
  // "Nowhere" and differs only in how the resource directory is found.
  const Case cases[] = {
      {"found in the current directory", {}, {}, true},
      {"found through a variable",
       {},
       {{"QALO_XLATE_ROOT", tree.Path("work")}},
       true},
      {"given", {"--resources", resources}, {}, true},
      {"none", {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "work" holds the resources directory and "elsewhere" holds nothing, so a search from there
    // comes to no result.
    const std::string cwd = c.found ? "work" : "elsewhere";
    tree.MakeDir(cwd);
    // App is served by bundle files and Dict by dictionary files, so both kinds of lookup are
    // checked for stray logs.
    for (const char* app : {"App", "Dict"}) {
      std::vector<std::string> args = {"get"};
      // Options stand between the subcommand and its positional arguments.
      args.insert(args.end(), c.options.begin(), c.options.end());
      args.insert(args.end(), {app, "fr", "Nowhere"});
      const ChildResult r = tool.Run(args, c.env, cwd);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(Contains(r.err, "ryxlate get: no text for Nowhere\n"));
      // Compared as two booleans, so the message must appear when no directory is found and must
      // be absent when one is.
      EXPECT_EQ(Contains(r.err, "no resource directory found"), !c.found)
          << r.err;
      // The whole temporary tree is walked, not just the resources, so a log beside the tool or in
      // the working directory fails the test as well.
      EXPECT_EQ(LogsBelow(tree.Root()), Lines{});
    }
    // Asked for, the library's lines go where RYXLATE_LOG_DIR says, and
    // still nowhere else when no resource directory is in use.
    std::map<std::string, std::string> env = c.env;
    // The case name becomes the directory name, so each case has its own log directory, with
    // blanks in its path.
    env["RYXLATE_LOG_DIR"] = tree.Path(std::string("logs/") + c.name);
    std::vector<std::string> args = {"get"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"App", "fr", "Nowhere"});
    EXPECT_EQ(tool.Run(args, env, cwd).exitCode, 1);
    if (c.found) {
      const std::string log =
          ryx::test::ReadFile(env["RYXLATE_LOG_DIR"] + "/translate.log");
      EXPECT_TRUE(Contains(log, "App_fr.properties key not found: Nowhere\n"))
          << log;
    } else {
      EXPECT_EQ(LogsBelow(tree.Root()), Lines{});
    }
    // LogsBelow walks the whole tree, so a log left by this case would fail the check for stray
    // logs in the next one. A missing directory is no error to remove_all.
    std::filesystem::remove_all(tree.Path("logs"));
  }
}

// Without LOCALE (two arguments, or "-"), the locale is the user's, with and
// without --resources.
TEST(GetTest, TheLocaleLeftOutComesFromTheEnvironment) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "resources");
  // The character set and the modifier have to be cut off before the lookup: "fr_CA.UTF-8@euro"
  // must end at App_fr_CA.properties, whose Greeting is "Allo" and not the "Bonjour" of fr.
  const std::map<std::string, std::string> french = {
      {"LANG", "fr_CA.UTF-8@euro"}};
  // In the "-" case App_fr.properties has no OnlyEn, so its text "en" can come only from
  // App_en.properties. The "C" locale names no language and ends at the same default.
  struct {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* out;
  } const cases[] = {
      {{"get", "App", "Greeting"}, french, "Greeting=Allo\n"},
      {{"get", "--fallback", "App", "-", "Greeting", "OnlyEn"},
       {{"LC_ALL", "fr_FR"}},
       "Greeting=Bonjour\nOnlyEn=en\n"},
      {{"get", "--resources", tree.Path("resources"), "App", "Greeting"},
       french,
       "Greeting=Allo\n"},
      {{"get", "App", "Greeting"}, {{"LANG", "C"}}, "Greeting=Hello\n"},
      // Three arguments: the second is LOCALE, whatever the environment.
      {{"get", "App", "fr", "Greeting"},
       {{"LANG", "de_DE"}},
       "Greeting=Bonjour\n"},
  };
  for (const auto& c : cases) {
    const ChildResult r = tool.Run(c.args, c.env, ".");
    EXPECT_EQ(r.exitCode, 0) << c.args.back() << r.err;
    EXPECT_EQ(r.out, c.out) << c.args[2];
  }
}

TEST(ExplainTest, NamesTheBundleFileAtTheEndOfTheFallbackChain) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "data/resources");
  // No bundle matches "fr-CA-x", so the last part is dropped and the search stops at "fr-CA",
  // which has one. The chain printed ends there and does not go on to "fr".
  const ChildResult r = tool.Run({"explain", "App", "fr-CA-x", "Long"},
                                 {{"QALO_XLATE_ROOT", tree.Path("data")}});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(
      Contains(r.out, "Resource directory: " + tree.Path("data/resources") +
                          "\n  found by the variable QALO_XLATE_ROOT=" +
                          tree.Path("data") + "\n"))
      << r.out;
  EXPECT_TRUE(Contains(r.out,
                       "Locale fallback: \"fr-CA-x\" -> \"fr-CA\": "
                       "App_fr_CA.properties\n"))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "Answer: the bundle file " +
                                  tree.Path("data/resources") +
                                  "/App_fr_CA.properties\n"))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "language \"fr\", country \"CA\""));
  EXPECT_TRUE(Contains(
      r.out, "Key \"Long\": \"ab\"\n  from App_fr_CA.properties line 2\n"))
      << r.out;

  // The default from "en" ends a chain that finds nothing else.
  const ChildResult d = tool.Run(
      {"explain", "--resources", tree.Path("data/resources"), "App", "de-CH"});
  // Neither "de-CH" nor "de" has a bundle of App, so both are named before the default, which
  // App_en.properties supplies.
  EXPECT_TRUE(Contains(d.out,
                       "Locale fallback: \"de-CH\" -> \"de\" -> (default): "
                       "App_en.properties\n"))
      << d.out;
  EXPECT_TRUE(Contains(d.out, "given with --resources"));
}

// A key given twice in one file: the first spelling's line is named, and the
// later definitions whose text the library keeps.
TEST(ExplainTest, NamesTheLaterDefinitionsOfAKeyGivenAgain) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("work/resources/Twice.properties",
                 "Hi=one\nx=y\nHI=two\nhi=three\n");
  // The Key lines are 3 and 5. With a single later definition the message says "line" instead of
  // "lines".
  tree.WriteFile("work/resources/EN/Again.lang",
                 "Name E\n\nKey Hi\nValue one\nKey hI\nValue two\n");
  const ChildResult b = tool.Run({"explain", "Twice", "", "hi"}, {}, "work");
  EXPECT_TRUE(Contains(b.out,
                       "Key \"hi\": \"three\"\n  from Twice.properties line 1 "
                       "(defined again at lines 3, 4, whose text wins)\n"))
      << b.out;
  const ChildResult d = tool.Run({"explain", "Again", "en", "Hi"}, {}, "work");
  EXPECT_TRUE(Contains(d.out,
                       "Key \"Hi\": \"two\"\n  from EN/Again.lang line 3 "
                       "(defined again at line 5, whose text wins)\n"))
      << d.out;
}

TEST(ExplainTest, ListsTheDictionaryFilesAndTheOneThatSuppliedTheKey) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "work/resources");
  // The lower-case "de-at" must still find the upper-case directories DE and DE-AT.
  const ChildResult r =
      tool.Run({"explain", "Dict", "de-at", "Bye"}, {}, "work");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "found by the current directory")) << r.out;
  EXPECT_TRUE(Contains(r.out, "No bundle serves the request.\n"));
  const std::vector<std::string> lines = SplitLines(r.out);
  Lines files;
  for (const std::string& l : lines) {
    // Picks out the file list by its status words, so that the comparison below checks order,
    // padding and completeness of the list at once.
    if (Contains(l, "present") || Contains(l, "missing")) files.push_back(l);
  }
  // Files are listed from general to specific, first by language and country, then the common file
  // before that of the application. A later file overrides an earlier one, but Bye is defined in
  // the first file only.
  EXPECT_EQ(files, (Lines{"  DE/(Common).lang             present",
                          "  DE/Dict.lang                 missing",
                          "  DE-AT/(Common).lang          missing",
                          "  DE-AT/Dict.lang              present"}));
  EXPECT_TRUE(Contains(
      r.out, "Key \"Bye\": \"Tschüss\"\n  from DE/(Common).lang line 5\n"))
      << r.out;

  // No file of the language: the English fall-back is named.
  const ChildResult it =
      tool.Run({"explain", "Dict", "it", "Greeting"}, {}, "work");
  EXPECT_TRUE(
      Contains(it.out,
               "None of them exists: the library falls back to English:\n"
               "  EN/(Common).lang             present\n"))
      << it.out;
  EXPECT_TRUE(Contains(it.out, "from EN/(Common).lang line 3")) << it.out;

  // Explaining a missing key exits with 1, yet the statement that it has no text belongs to the
  // explanation and goes to the standard output.
  const ChildResult missing =
      tool.Run({"explain", "Dict", "de", "Nowhere"}, {}, "work");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(Contains(missing.out, "Key \"Nowhere\": no text"));
}

TEST(ExplainTest, SaysWhenNoResourceDirectoryIsFound) {
  TempTree tree;
  ToolRunner tool(tree);
  // No key is asked for, so finding no directory is a valid explanation and not a failure: the
  // exit status stays 0 and the places tried are listed.
  const ChildResult r = tool.Run({"explain", "App", "fr"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "Resource directory: none\n")) << r.out;
  EXPECT_TRUE(
      Contains(r.out, "  tried " + tree.Path("tool/bin/resources") + "\n"));
  EXPECT_TRUE(Contains(r.out, "  tried ./resources\n"));
}

TEST(DumpTest, ListsEveryKeyOfTheFilesThatServe) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "resources");
  // Only the file that serves fr_CA is dumped. OnlyEn from App_en.properties is not filled in,
  // although get would find it by falling back.
  const ChildResult b = tool.Run({"dump", "App", "fr_CA"});
  EXPECT_EQ(b.exitCode, 0) << b.err;
  EXPECT_EQ(b.out, "Greeting=Allo\nLong=ab\n");
  const ChildResult d = tool.Run({"dump", "Dict", "de-AT"});
  // An overridden key keeps the place where it was first defined: Greeting comes before Bye as in
  // DE/(Common).lang, but carries the text of DE-AT. Buttons are marked, since a key may have the
  // same name.
  EXPECT_EQ(d.out, "Greeting=Servus\nBye=Tschüss\n[button] OK=Gut\n");
  // No file at all, not even an English one.
  TempTree bare;
  // An empty resources directory is there to be found, so the failure is about the files of the
  // application and not about the directory.
  ToolRunner bareTool(bare);
  bare.MakeDir("resources");
  const ChildResult none = bareTool.Run({"dump", "Nobody", "xx"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.err, "ryxlate dump: no file serves Nobody in xx\n");
}

// dump, explain and check's messages show a control character alike, so
// that one text stays on one line.
TEST(DumpTest, ControlCharactersLookAsInTheGatesMessages) {
  TempTree tree;
  ToolRunner tool(tree);
  // The file holds a backslash before "u0041", then a real tab and a real escape character. The
  // library reads no Unicode escapes: it drops the backslash and keeps "u0041" as text.
  tree.WriteFile("resources/App.properties", "K=\\u0041\t\x1b!\n");
  // The visible form that the three commands must share, with the two control characters written
  // out as \t and \x1b.
  const char* shown = "u0041\\t\\x1b!";
  EXPECT_EQ(tool.Run({"dump", "App", ""}).out,
            std::string("K=") + shown + "\n");
  EXPECT_TRUE(Contains(tool.Run({"explain", "App", "", "K"}).out,
                       std::string("Key \"K\": \"") + shown + "\""));
  EXPECT_TRUE(
      Contains(tool.Run({"check", tree.Path("resources/App.properties")}).out,
               std::string("the host gets '") + shown + "' [unicode-escape]"));
}

TEST(DumpTest, ShowsTheShippedExamples) {
  TempTree tree;
  ToolRunner tool(tree);
  // Reads the examples themselves and not a copy made here, so changing one of these two texts
  // there means changing it here; keys added to the examples do no harm.
  const ChildResult r = tool.Run(
      {"dump", "--resources", ExamplesDir() + "/resources", "MyApp", "de-AT"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "Greeting=Grüß Gott\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, "Inbox=Posteingang\n")) << r.out;
}

TEST(FormatTest, FillsPositionalInserts) {
  TempTree tree;
  ToolRunner tool(tree);
  // Inserts count from 0, so "%0" takes the first argument after the template.
  EXPECT_EQ(tool.Run({"format", "Hello %0, %1 new", "Ann", "3"}).out,
            "Hello Ann, 3 new\n");
  // An argument that no insert uses is not lost: "c" is appended in parentheses.
  EXPECT_EQ(tool.Run({"format", "{1} {0}", "a", "b", "c"}).out, "b a (c)\n");
  // An option-like template after "--".
  EXPECT_EQ(tool.Run({"format", "--", "--%0--", "x"}).out, "--x--\n");
}

}  // namespace
