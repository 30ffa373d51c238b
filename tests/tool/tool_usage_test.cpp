// SPDX-License-Identifier: Apache-2.0
// Bad arguments and files the tool cannot use: a clear message and exit 2,
// never a crash; --help for every command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "RyXlateVersion.h"
#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

// Starts the tool with lines it has to refuse and with requests for help and version, and checks
// the exit code and both output streams. The refusals are rows of arguments and a part of the
// expected message. Each test makes a temporary tree and then a runner that copies the tool into
// it, so the tree has to be declared first. Relative names in the arguments are looked up from the
// tree's root, where the tool runs by default.
struct UsageCase {
  std::vector<std::string> args;
  const char* message;  // part of what standard error says
};

TEST(UsageTest, BadArgumentsAndMissingFilesExitTwoWithAMessage) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.MakeDir("adir.lang");
  tree.WriteFile("plain.txt", "x");
  // Opening a FIFO for reading blocks while it has no writer, so a tool that did not look at the
  // file's type first would hang here.
  ASSERT_EQ(::mkfifo(tree.Path("fifo.lang").c_str(), 0644), 0);
  // A relative target is resolved from the link's own directory, so this leads to the directory
  // made above. The link's name has a file kind's ending although it leads to no file.
  ASSERT_EQ(::symlink("adir.lang", tree.Path("dirlink.properties").c_str()), 0);
  ASSERT_EQ(::symlink("missing", tree.Path("dangling.lang").c_str()), 0);
  // Names such as "nowhere", "missing.lang" and "a.lang" are not created. The rows with "a.lang"
  // expect the complaint about the option, not one about the file.
  const UsageCase cases[] = {
      {{}, "usage: ryxlate COMMAND"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"get"}, "needs APP and at least one KEY"},
      {{"get", "App"}, "needs APP and at least one KEY"},
      {{"get", "", "fr", "K"}, "the application name is empty"},
      {{"get", "--resources"}, "--resources needs a value"},
      {{"get", "--resources", "nowhere", "App", "fr", "K"},
       "no such directory: nowhere"},
      {{"get", "--resources", "plain.txt", "App", "fr", "K"},
       "no such directory"},
      {{"get", "--bogus", "App", "fr", "K"}, "unknown option '--bogus'"},
      {{"check"}, "needs at least one FILE"},
      {{"check", "--format", "xml", "a.lang"}, "--format takes text, json"},
      {{"stats", "--html", "o.html", "--json"},
       "--html and --json do not go together"},
      {{"log", "--against"}, "--against needs a value"},
      {{"check", "missing.lang"}, "missing.lang: no such file"},
      {{"check", "adir.lang"}, "adir.lang: is a directory"},
      {{"check", "dirlink.properties"}, "dirlink.properties: is a directory"},
      {{"check", "fifo.lang"}, "fifo.lang: not a regular file"},
      {{"check", "--as", "lang", "/dev/null"}, "/dev/null: not a regular file"},
      {{"check", "dangling.lang"}, "dangling.lang: no such file"},
      {{"check", "plain.txt"}, "name the kind with --as"},
      {{"check", "--as", "xml", "plain.txt"}, "--as takes lang or properties"},
      {{"check", "--resources", "x", "a.lang"}, "no such directory: x"},
      {{"explain", "App"}, "needs APP, LOCALE and at most one KEY"},
      {{"explain", "App", "fr", "K", "extra"},
       "needs APP, LOCALE and at most one KEY"},
      {{"explain", "--resources", "nowhere", "App", "fr"}, "no such directory"},
      {{"dump", "App"}, "needs APP and LOCALE"},
      {{"dump", "", "fr"}, "the application name is empty"},
      {{"format"}, "needs a TEMPLATE"},
  };
  for (const UsageCase& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += "'" + a + "' ";
    SCOPED_TRACE(shown);
    const ChildResult r = tool.Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    // Only a part is searched for, so text around the message may change without breaking the row.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(UsageTest, AMissingFileAmongGoodOnesStillChecksTheOthers) {
  TempTree tree;
  ToolRunner tool(tree);
  // A line without "=" gives the second file a finding of its own, which proves that it was read
  // after the first one failed.
  tree.WriteFile("bad.properties", "nothing\n");
  const ChildResult r =
      tool.Run({"check", "missing.properties", "bad.properties"});
  // The missing file decides the exit code: 2, although the other file has a problem, which alone
  // would mean 1.
  EXPECT_EQ(r.exitCode, 2);
  // The whole of standard output is compared, so the complaint about the missing file must not
  // appear in it.
  EXPECT_EQ(r.out, "bad.properties:1: error: does not contain '='. Skipped\n");
}

TEST(UsageTest, EveryCommandHasHelp) {
  TempTree tree;
  ToolRunner tool(tree);
  for (const char* command : {"get", "check", "explain", "dump", "format"}) {
    SCOPED_TRACE(command);
    const ChildResult r = tool.Run({command, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind(std::string("usage: ryxlate ") + command, 0), 0u)
        << r.out;
    // Both ways of asking must give the same text.
    EXPECT_EQ(tool.Run({"help", command}).out, r.out);
  }
  const ChildResult overview = tool.Run({"--help"});
  EXPECT_EQ(overview.exitCode, 0);
  EXPECT_NE(overview.out.find(
                "Exit codes: 0 fine, 1 problems found, 2 usage or I/O error"),
            std::string::npos);
}

TEST(UsageTest, VersionPrintsTheToolsVersionThenTheLibrarysBanner) {
  TempTree tree;
  ToolRunner tool(tree);
  const ChildResult r = tool.Run({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  // Without a newline, npos + 1 wraps to 0 and `first` is empty, so the comparison below fails and
  // prints the output.
  const std::string first = r.out.substr(0, r.out.find('\n') + 1);
  EXPECT_EQ(first, "ryxlate " RYXLATE_VERSION_STRING "\n") << r.out;
  const std::string rest = r.out.substr(first.size());
  EXPECT_EQ(rest.rfind("Ryvola version ", 0), 0u) << r.out;
  EXPECT_NE(rest.find(" [RyXlate.so in common]\n"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

}  // namespace
