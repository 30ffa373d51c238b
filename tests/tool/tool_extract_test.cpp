// SPDX-License-Identifier: Apache-2.0
// ryxlate extract: keys of a small C++ host, found by xgettext, against the
// application's reference.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::ReadFile;
using ryx::test::SplitLines;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

using Lines = std::vector<std::string>;

// Every function of the API that takes a key, in both forms, and calls the
// extractor must not take.
constexpr char kHost[] =
    "#include <cstdio>\n"                                                 // 1
    "#include \"RyXlate.h\"\n"                                            // 2
    "void Show(CRyXlate* t, Xlate* record, Other& other) {\n"             // 3
    "  char buffer[64];\n"                                                // 4
    "  std::puts(t->Translate(\"Greeting\"));\n"                          // 5
    "  t->Translate(buffer, sizeof buffer, \"Farewell\", \"Bye\");\n"     // 6
    "  t->PromptTranslate(buffer, sizeof buffer, \"UserName\", \"\");\n"  // 7
    "  t->ButtonTranslate(\"OK\");\n"                                     // 8
    "  t->ButtonTranslate(buffer, sizeof buffer, \"Help\");\n"            // 9
    "  t->getDirectory(\"images\");\n"                                    // 10
    "  t->getDirectory(buffer, sizeof buffer, \"manuals\");\n"            // 11
    "  std::puts(CRyXlate::Format(record, \"Missing\"\n"                  // 12
    "                                     \"Text\"));\n"                  // 13
    "  t->Translate(\"greeting\");  // keys ignore case\n"                // 14
    "  other.Translate(\"NotOurs\", 2);\n"                                // 15
    "  // t->Translate(\"Commented\");\n"                                 // 16
    "  std::puts(\"t->Translate(\\\"InAString\\\")\");\n"                 // 17
    "}\n";

// Extract looks a used key up in both files, so the button OK and the directory images raise
// nothing. It reports unused entries of App.lang alone: Shared in (Common) is used by no host here
// and is absent from the expected findings. An entry added higher up in App.lang shifts the line
// numbers the tests expect.
void WriteDictionary(TempTree& tree) {
  tree.WriteFile("res/EN/(Common).lang",
                 "Name English\nDirectory images /opt/img\n\n"
                 "Button OK\nLabel OK\nKey Shared\nValue Not this program's\n");
  tree.WriteFile("res/EN/App.lang",
                 "Name English\n\n"
                 "Key Greeting\nValue Hello\n"    // 3
                 "Key Farewell\nValue Bye\n"      // 5
                 "Key UserName\nValue Name\n"     // 7
                 "Key Unused\nValue Nobody\n"     // 9
                 "Button Close\nLabel Close\n");  // 11
}

TEST(ExtractTest, ReportsKeysTheReferenceLacksAndKeysNoSourceUses) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteDictionary(tree);
  tree.WriteFile("src/show.cpp", kHost);
  const ChildResult r = tool.Run(
      {"extract", "--resources", tree.Path("res"), "App", "src/show.cpp"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string lang = tree.Path("res/EN/App.lang");
  EXPECT_EQ(
      SplitLines(r.out),
      (Lines{
          "src/show.cpp:9: warning: the button 'Help' is not in the English "
          "dictionary "
          "files of App [undefined-key]",
          "src/show.cpp:11: warning: the directory 'manuals' is not in the "
          "English "
          "dictionary files of App [undefined-key]",
          "src/show.cpp:12: warning: the key 'MissingText' is not in the "
          "English "
          "dictionary files of App [undefined-key]",
          lang +
              ":9: warning: the key 'Unused' is used by no source [unused-key]",
          lang + ":11: warning: the button 'Close' is used by no source "
                 "[unused-key]",
      }));
}

// The output is compared as one string, so indentation, member order and the line feed after the
// closing bracket are fixed here: a change of layout breaks this test even when the data stays the
// same.
TEST(ExtractTest, JsonAndABundleReference) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "Greeting=Hello\nUnused=x\n");
  tree.WriteFile("src/main.cpp",
                 "int main() {\n  t->Translate(\"Greeting\");\n  "
                 "t->ButtonTranslate(\"OK\");\n}\n");
  const ChildResult r = tool.Run({"extract", "--json", "--resources",
                                  tree.Path("res"), "App", "src/main.cpp"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string bundle = tree.Path("res/App.properties");
  EXPECT_EQ(r.out,
            "[\n"
            "  {\n"
            "    \"file\": \"src/main.cpp\",\n"
            "    \"line\": 3,\n"
            "    \"severity\": \"warning\",\n"
            "    \"code\": \"undefined-key\",\n"
            "    \"message\": \"the button 'OK' is not in " +
                bundle +
                " (a bundle serves no button labels)\",\n"
                "    \"key\": \"OK\"\n"
                "  },\n"
                "  {\n"
                "    \"file\": \"" +
                bundle +
                "\",\n"
                "    \"line\": 2,\n"
                "    \"severity\": \"warning\",\n"
                "    \"code\": \"unused-key\",\n"
                "    \"message\": \"the key 'Unused' is used by no source\",\n"
                "    \"key\": \"Unused\"\n"
                "  }\n"
                "]\n");
}

// The companion library's calls, and a host's own macro named with
// --keyword: a plural message is used with all its forms key[variant].
TEST(ExtractTest, TheCompanionLibrarysCallsAndAHostsKeywordsAreKnown) {
  TempTree tree;
  ToolRunner tool(tree);
  // The plural messages differ in shape: files has two variants, rows a plain entry and a variant,
  // Pages the form other alone. One call with the bare key must mark all its forms as used; a form
  // left over would appear as an unused-key finding at its line.
  tree.WriteFile("res/App.properties",
                 "files[one]=%0 file\nfiles[other]=%0 files\n"    // 1, 2
                 "rows=%0 rows\nrows[one]=one row\n"              // 3, 4
                 "Greeting=Hello\nWelcome=Hi %0\nHelp=Help\n"     // 5-7
                 "Macro=m\nSecond=s\nPages[other]=p\nLeft=x\n");  // 8-11
  tree.WriteFile(
      "src/plus.cpp",
      "#define T(k) t->Translate(k)\n"                                // 1
      "void f(CRyXlate* t, ryx::FallbackTranslator& fb, long n) {\n"  // 2
      "  ryx::TranslatePlural(t, \"files\", n);\n"                    // 3
      "  fb.TranslatePlural(\"rows\", n);\n"                          // 4
      "  fb.Translate(\"Greeting\");\n"                               // 5
      "  fb.Format(\"Welcome\", {\"Ann\", \"Bob\"});\n"               // 6
      "  fb.Explain(\"Help\");\n"                                     // 7
      "  fb.FormatPlural(\"Pages\", n, {});\n"                        // 8
      "  ryx::TranslatePlural(t, \"nothing\", n);\n"                  // 9
      "  T(\"Macro\"); MSG(1, \"Second\"); MSG(2, \"Left\", 3);\n"    // 10
      "}\n");
  const std::vector<std::string> base = {"extract", "--resources", "res"};
  const auto run = [&](std::vector<std::string> options) {
    std::vector<std::string> argv = base;
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"App", "src/plus.cpp"});
    return tool.Run(argv);
  };
  const std::string bundle = "res/App.properties";
  // MSG:2,2t takes the second argument as the key, in calls of exactly two arguments. MSG(1,
  // "Second") fits; MSG(2, "Left", 3) has three, so Left stays unused. T without a number takes
  // the first argument.
  ChildResult r = run({"--keyword", "T", "--keyword", "MSG:2,2t"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(SplitLines(r.out),
            (Lines{"src/plus.cpp:9: warning: the plural message 'nothing' is "
                   "not in " +
                       bundle + " [undefined-key]",
                   bundle + ":11: warning: the key 'Left' is used by no "
                            "source [unused-key]"}));
  // Without the keywords, the host's macro keys are unused.
  r = run({});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("'Macro' is used by no source"), std::string::npos)
      << r.out;
  // Refused are an empty name, a name that starts with a digit or holds a hyphen, a colon with
  // nothing after it, position 0 (positions count from 1), a part that is no number, and a second
  // position. Exit code 2 keeps these apart from 1, which stands for findings.
  for (const char* bad : {"", "1T", "T:", "T:0", "T:2,x", "T:1,2", "a-b"}) {
    r = run({"--keyword", bad});
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.err.find("--keyword takes NAME"), std::string::npos) << r.err;
  }
}

// One text passed as a key and as a button: each use is checked in its own
// kind, and the finding says that the places are listed together.
TEST(ExtractTest, ATextUsedAsKeyAndButtonIsCheckedAsBoth) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteDictionary(tree);
  // Besides Greeting, the calls use up the other entries of App.lang, which keeps unused-key
  // findings out of the expected list.
  tree.WriteFile(
      "src/both.cpp",
      "void f() {\n  t->Translate(\"Greeting\");\n  "
      "t->ButtonTranslate(\"Greeting\");\n"
      "  t->Translate(\"Farewell\"); t->Translate(\"UserName\"); "
      "t->Translate(\"Unused\");\n"
      "  t->ButtonTranslate(\"OK\"); t->ButtonTranslate(\"Close\");\n}\n");
  const ChildResult r = tool.Run(
      {"extract", "--resources", tree.Path("res"), "App", "src/both.cpp"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const std::string tail =
      " is not in the English dictionary files of App (the same text is passed "
      "for other uses "
      "too, at places xgettext lists together) [undefined-key]";
  EXPECT_EQ(SplitLines(r.out),
            (Lines{"src/both.cpp:2: warning: the button 'Greeting'" + tail,
                   "src/both.cpp:3: warning: the button 'Greeting'" + tail}));
}

// A source named like an option stays a source for xgettext too.
TEST(ExtractTest, AgreementExitsZeroAndXgettextWarningsAreShown) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "Greeting=Hello\n");
  tree.WriteFile(
      "src/--help.cpp",
      "void f() { t->Translate(\"Greeting\"); t->Translate(\"\"); }\n");
  // Working in src makes the argument itself begin with two hyphens. Read as an option, the file
  // would not be scanned.
  const ChildResult r = tool.Run(
      {"extract", "--resources", tree.Path("res"), "App", "--help.cpp"}, {},
      "src");
  // A warning from xgettext is passed on to standard error under the source's own name, but it is
  // no finding: the exit code stays 0 and standard output empty.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--help.cpp:1: warning: Empty msgid."),
            std::string::npos)
      << r.err;
}

// Names with spaces or a line end, or like the tool's own names for the
// sources, are reported whole.
TEST(ExtractTest, SourceNamesStayWhole) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "Greeting=Hello\n");
  const std::vector<std::string> names = {"a b.cpp", "line\nend.cpp",
                                          "ryx-source-0"};
  std::vector<std::string> args = {"extract", "--resources", tree.Path("res"),
                                   "App"};
  // File i starts with i empty lines and asks for Ki, so for i = 2 the finding must read
  // ryx-source-0:3 with K2. A mix-up between sources shows as a wrong line or key.
  for (std::size_t i = 0; i < names.size(); ++i) {
    tree.WriteFile("src/" + names[i], std::string(i, '\n') +
                                          "void f() { t->Translate(\"K" +
                                          std::to_string(i) + "\"); }\n");
    args.push_back(names[i]);
  }
  const ChildResult r = tool.Run(args, {}, "src");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string expected = names[i] + ":" + std::to_string(i + 1) +
                                 ": warning: the key 'K" + std::to_string(i) +
                                 "'";
    // The output is searched as a whole, because the finding for the second name spans two lines.
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << r.out;
  }
  // Index 0 cannot serve for this check: ryx-source-0 is a real file name here and rightly
  // appears.
  EXPECT_EQ(r.out.find("ryx-source-1"), std::string::npos) << r.out;
}

// --pot keeps the template of the keys found, each with its places and use;
// sources without a key give a header alone, and the file is replaced.
TEST(ExtractTest, PotHoldsTheKeysFoundWithTheirPlaces) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteDictionary(tree);
  tree.WriteFile("src/show.cpp", kHost);
  tree.WriteFile("src/none.cpp", "int f() { return 0; }\n");
  tree.WriteFile("out/keys.pot", "old");
  const ChildResult r =
      tool.Run({"extract", "--resources", tree.Path("res"), "--pot",
                tree.Path("out/keys.pot"), "App", "show.cpp"},
               {}, "src");
  EXPECT_EQ(r.exitCode, 1) << r.err;  // the findings are still reported
  const std::string pot = ryx::test::ReadFile(tree.Path("out/keys.pot"));
  for (const char* entry :
       {"#. ryxlate-use:text\n#: show.cpp:5\nmsgid \"Greeting\"\n",
        "#. ryxlate-use:button\n#: show.cpp:9\nmsgid \"Help\"\n",
        "#: show.cpp:12\nmsgid \"MissingText\"\n"}) {
    EXPECT_NE(pot.find(entry), std::string::npos) << entry << pot;
  }
  EXPECT_EQ(pot.find("NotOurs"), std::string::npos);
  const ChildResult none =
      tool.Run({"extract", "--resources", tree.Path("res"), "--pot",
                tree.Path("out/keys.pot"), "App", "none.cpp"},
               {}, "src");
  EXPECT_EQ(none.exitCode, 1) << none.err;  // every key is unused
  // A search with rfind from position 0 matches at the start alone, so the template has to open
  // with the header's empty msgid, with no comment or entry ahead of it.
  EXPECT_EQ(
      ryx::test::ReadFile(tree.Path("out/keys.pot")).rfind("msgid \"\"\n", 0),
      0u);
}

// message is a part of the expected standard error, so the rest of the wording may change; name
// appears in the trace of a failing case.
struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // after "extract"
  const char* message;
};

TEST(ExtractTest, SourcesXgettextRejectsAndBadArgumentsExitTwo) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "Greeting=Hello\n");
  // E9 opens a three-byte UTF-8 sequence, but a quote follows. The case lists ok.cpp first: one
  // bad source fails the whole run, even after a good one.
  tree.WriteFile("src/latin1.cpp", "void f() { t->Translate(\"caf\xE9\"); }\n");
  tree.WriteFile("src/ok.cpp", "void f() { t->Translate(\"Greeting\"); }\n");
  tree.WriteFile("src/line\nend.cpp",
                 "void f() { t->Translate(\"Greeting\"); }\n");
  const std::string res = tree.Path("res");
  const FailureCase cases[] = {
      {"not UTF-8",
       {"--resources", res, "App", "src/ok.cpp", "src/latin1.cpp"},
       "src/latin1.cpp:1: incomplete multibyte sequence"},
      {"missing source",
       {"--resources", res, "App", "src/none.cpp"},
       "error while opening \"src/none.cpp\" for reading"},
      {"a directory", {"--resources", res, "App", "src"}, "src"},
      {"no reference",
       {"--resources", res, "Other", "src/ok.cpp"},
       "has no reference texts for Other"},
      {"no resources", {"App", "src/ok.cpp"}, "needs --resources DIR"},
      {"no source",
       {"--resources", res, "App"},
       "needs APP and at least one SOURCE"},
      {"a template naming a source with a line end",
       {"--resources", res, "--pot", "out.pot", "App", "src/line\nend.cpp"},
       "the source \"src/line\\nend.cpp\" has a line end"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"extract"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ChildResult r = tool.Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The refused --pot case must leave no file. out.pot is relative, so it would land in the tree's
  // root, where these runs start.
  EXPECT_FALSE(std::filesystem::exists(tree.Path("out.pot")));
}

// A signal that ends the tool while xgettext runs takes the scratch
// directory (the links to the sources, their list) with it.
TEST(ExtractTest, ASignalLeavesNoScratchDirectory) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteDictionary(tree);
  tree.WriteFile("src/show.cpp", kHost);
  tree.MakeDir("tmp");
  // The shell writes its process number under another name and renames the file, so started is
  // complete as soon as it exists. exec keeps that number for sleep, which lets the script end it,
  // and the 60 seconds hold the tool in its wait for xgettext.
  const std::string fake = tree.WriteFile(
      "fake/xgettext",
      "#!/bin/sh\necho $$ >started.tmp && mv started.tmp started\n"
      "exec sleep 60\n");
  // Without the execute bit the PATH search would pass this file over and could run a real
  // xgettext, which ends too soon for the signal.
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  // sh -c takes the argument after the script as $0, here the tool's path. The loop polls for
  // started up to 3000 times at 0.01 seconds, about 30 seconds, so that TERM comes after xgettext
  // has begun. The tool's output goes to the file out, leaving the echoed status alone on standard
  // output.
  const std::string script =
      "PATH=fake:$PATH TMPDIR=tmp \"$0\" extract --resources res App "
      "src/show.cpp >out 2>&1 & p=$!; i=0; "
      "until [ -e started ]; do sleep 0.01; i=$((i+1)); "
      "[ $i -lt 3000 ] || break; done; "
      "kill -TERM $p; wait $p; echo $?; kill $(cat started)";
  const ChildResult r = ryx::test::RunChild(
      {"/bin/sh", "-c", script, tool.Path()}, {}, tree.Root());
  // 143 is 128 + 15, the shell's status for a child ended by SIGTERM: cleaning up must not turn
  // the signal into an ordinary exit code.
  EXPECT_EQ(r.out, "143\n") << ReadFile(tree.Path("out")) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(tree.Path("tmp")));
}

// The descriptors from 3 up that a fake xgettext (listing its own) was
// given, by number, leaving out its listing's own; with its standard input.
std::map<std::string, std::string> ListedDescriptors(const std::string& list,
                                                     std::string& input) {
  // Reads the long listing of ls: a line ending in "3 -> /tmp/x" gives number 3 and target /tmp/x,
  // and lines without an arrow, such as the total, are skipped. input is set when descriptor 0 is
  // listed and otherwise keeps its former value.
  std::map<std::string, std::string> listed;
  for (const std::string& line : SplitLines(ReadFile(list))) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    // The backward search starts at the last digit, since the arrow's own leading space would
    // otherwise be found first.
    const std::size_t at = line.rfind(' ', arrow - 1) + 1;
    const std::string number = line.substr(at, arrow - at);
    const std::string target = line.substr(arrow + 4);
    if (number == "0") input = target;
    if (number.size() > 1 || number[0] > '2') {
      // ls holds the directory it lists open, under a /proc path with its own process number,
      // which differs between two runs.
      if (target.rfind("/proc/", 0) != 0) listed[number] = target;
    }
  }
  return listed;
}

// The program the tool starts gets its standard descriptors and nothing else
// of the tool's (no file, no pipe, no spare /dev/null): from 3 up it holds
// what it holds when the test starts it directly.
TEST(ExtractTest, XgettextInheritsNothingOfTheTools) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteDictionary(tree);
  tree.WriteFile("src/show.cpp", kHost);
  // exec puts ls in the shell's place, so /proc/self shows what the started program inherited.
  // Each start overwrites the list, hence the first one is parsed before the tool runs.
  const std::string fake = tree.WriteFile(
      "fake/xgettext",
      "#!/bin/sh\nexec ls -l /proc/self/fd > \"$RYX_FD_LIST\"\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  const std::string list = tree.Path("fd-list");
  const std::map<std::string, std::string> env = {
      {"PATH", tree.Path("fake") + ":/usr/bin:/bin"}, {"RYX_FD_LIST", list}};
  // The baseline: the test process may itself have extra descriptors open that reach any child, so
  // the tool's run is compared with this one and not with an empty list.
  ryx::test::RunChild({fake}, env, tree.Root());
  std::string input;
  const auto direct = ListedDescriptors(list, input);
  tool.Run({"extract", "--resources", tree.Path("res"), "App", "src/show.cpp"},
           env);
  const auto fromTool = ListedDescriptors(list, input);
  // input was overwritten by the second listing, so this is the standard input the tool gave, not
  // that of the direct start.
  EXPECT_EQ(input, "/dev/null");
  EXPECT_EQ(fromTool, direct);
}

}  // namespace
