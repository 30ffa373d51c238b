// SPDX-License-Identifier: Apache-2.0
// The load-time scan and the public entry points, in real child processes:
// the probe lies in opt/app/bin of a temporary tree beside opt/app/resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::ReadFile;
using ryx::test::RunChild;
using ryx::test::TempTree;

// Each test lays out its files first and then starts the probe, because the load-time scan sees
// only what is there when the child starts.
class ProbeTest : public testing::Test {
 protected:
  ProbeTest() {
    // The place of the copy matters: the library finds opt/app/resources from it, and the tests
    // expect opt/app as g_root.
    m_Exe = m_Tree.CopyExecutable(ryx::test::ProbePath(), "opt/app/bin/probe");
  }
  // Returns the full path of the file, which tests need to build the expected log and error lines.
  std::string AddResource(const std::string& name, const std::string& content) {
    return m_Tree.WriteFile("opt/app/resources/" + name, content);
  }
  // Runs the probe with the commands; the child must exit normally.
  ChildResult Run(std::vector<std::string> args) {
    // The program's own path must come first, as argv[0]. The commands after it, separated by
    // "--", run in order in one process, so each sees the state left by those before.
    args.insert(args.begin(), m_Exe);
    ChildResult r = RunChild(args, {}, m_Tree.Root());
    // This is an EXPECT because the ASSERT macros need a function that returns void.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
  }
  std::string Log() const {
    return ReadFile(m_Tree.Path("opt/app/log/translate.log"));
  }

  TempTree m_Tree;
  std::string m_Exe;
};

TEST_F(ProbeTest, LoadTimeScanServesFallbackLocales) {
  AddResource("App_fr.properties", "Greeting=Bonjour\n");
  const ChildResult r = Run({"root", "--", "bundle", "App", "fr-CA", "Greeting",
                             "--", "lang", "App", "fr", "CA", "greeting", "--",
                             "bundle", "App", "fr_BE", "GREETING"});
  // The country is empty although CA was asked for: a translator describes the file that was
  // found, not the request.
  const std::string fr = "translator app=App iso=fr country= inc=0\n";
  EXPECT_EQ(r.out, "g_root=" + m_Tree.Path("opt/app") +
                       "\ng_XlateRoot=" + m_Tree.Path("opt/app/resources") +
                       "\n" + fr + "Greeting=Bonjour\n" + fr +
                       "greeting=Bonjour\n" + fr + "GREETING=Bonjour\n");
  EXPECT_EQ(r.err, "");
}

// With no default file, English serves German, the empty locale, the request with two dashes and
// en-US alike.
TEST_F(ProbeTest, OnlyEnglishServesOtherLanguagesAndTheEmptyLocale) {
  AddResource("App_en.properties", "Greeting=Hello\n");
  const ChildResult r = Run(
      {"bundle",   "App",      "de",     "Greeting", "--",    "bundle",  "App",
       "",         "Greeting", "--",     "lang",     "App",   "-",       "-",
       "Greeting", "--",       "bundle", "App",      "en-US", "Greeting"});
  std::string expected;
  // One round for each of the four commands above; a command added there needs a higher count
  // here.
  for (int i = 0; i < 4; ++i) {
    expected += "translator app=App iso=en country= inc=0\nGreeting=Hello\n";
  }
  EXPECT_EQ(r.out, expected);
}

// German has no file and gets App.properties, seen by the empty iso, though an English file
// exists. For en-GB the English file is a match by language and comes before the default.
TEST_F(ProbeTest, DefaultFileBeatsEnglishForOtherLanguages) {
  AddResource("App.properties", "Greeting=Default\n");
  AddResource("App_en.properties", "Greeting=English\n");
  const ChildResult r = Run({"bundle", "App", "de", "Greeting", "--", "bundle",
                             "App", "en-GB", "Greeting"});
  EXPECT_EQ(r.out,
            "translator app=App iso= country= inc=0\nGreeting=Default\n"
            "translator app=App iso=en country= inc=0\nGreeting=English\n");
}

// The catalogue made at load counts as the first, so the first setres uses up the one replacement.
// The refused second call changes neither the texts nor g_XlateRoot.
TEST_F(ProbeTest, OnlyOneReplacementOfTheLoadTimeCatalogue) {
  AddResource("App_fr.properties", "Greeting=load\n");
  m_Tree.WriteFile("two/App_fr.properties", "Greeting=two\n");
  m_Tree.WriteFile("three/App_fr.properties", "Greeting=three\n");
  const ChildResult r =
      Run({"setres", m_Tree.Path("two"), "--", "setres", m_Tree.Path("three"),
           "--", "root", "--", "bundle", "App", "fr", "Greeting"});
  EXPECT_EQ(r.out,
            "setres=1\nsetres=0\ng_root=" + m_Tree.Path("opt/app") +
                "\ng_XlateRoot=" + m_Tree.Path("two") +
                "\ntranslator app=App iso=fr country= inc=0\nGreeting=two\n");
}

// Nothing is published at load here, so the first setres only fills the gap, the second is the
// replacement and the third is refused. g_root stays empty throughout, as setres moves only
// g_XlateRoot.
TEST_F(ProbeTest, WithoutResourcesAtLoadTwoScansSucceed) {
  m_Tree.WriteFile("one/App_fr.properties", "Greeting=one\n");
  m_Tree.WriteFile("two/App_fr.properties", "Greeting=two\n");
  const ChildResult r =
      Run({"root", "--", "setres", m_Tree.Path("one"), "--", "setres",
           m_Tree.Path("two"), "--", "setres", m_Tree.Path("one"), "--", "root",
           "--", "bundle", "App", "fr", "Greeting"});
  EXPECT_EQ(r.out,
            "g_root=\ng_XlateRoot=\nsetres=1\nsetres=1\nsetres=0\ng_root=\n"
            "g_XlateRoot=" +
                m_Tree.Path("two") +
                "\ntranslator app=App iso=fr country= inc=0\nGreeting=two\n");
}

// A directory that does not exist is a successful scan with an empty result, and it still
// displaces the catalogue made at load.
TEST_F(ProbeTest, RescanOfAMissingDirectoryLeavesNoBundles) {
  AddResource("App_fr.properties", "Greeting=Bonjour\n");
  const ChildResult r = Run({"setres", m_Tree.Path("missing"), "--", "root",
                             "--", "bundle", "App", "fr", "Greeting"});
  // Only the start of the output is compared, because what follows is the dictionary side's
  // answer.
  EXPECT_EQ(r.out.rfind("setres=1\ng_root=" + m_Tree.Path("opt/app") +
                            "\ng_XlateRoot=" + m_Tree.Path("missing") + "\n",
                        0),
            0u)
      << r.out;
  // The request goes to the dictionary side, which knows no such text.
  EXPECT_EQ(r.out.find("Bonjour"), std::string::npos) << r.out;
}

// The request for fr-CA is served by the same translator as fr, so the miss in the second command
// is already known. The log keeps the first spelling, "Missing".
TEST_F(ProbeTest, MissingKeysAreLoggedOnceEvenWithTheLogSwitchedOff) {
  const std::string path =
      AddResource("App_fr.properties", "Greeting=Bonjour\n");
  const ChildResult r =
      Run({"logoff", "--", "bundle", "App", "fr", "Missing", "MISSING", "--",
           "bundle", "App", "fr-CA", "missing"});
  EXPECT_EQ(Log(), path + " key not found: Missing\n");
}

TEST_F(ProbeTest, BadFileGivesDiagnosticsAndKeepsTheGoodLines) {
  const std::string path =
      AddResource("App_fr.properties",
                  std::string("Greeting=Bonjour\nbad=\xC3(\n\0\0\0\n", 28) +
                      "no separator\nLast=fin");
  // The last line has no line feed at its end and must still be read.
  const ChildResult r = Run({"bundle", "App", "fr", "Greeting", "bad", "Last"});
  EXPECT_EQ(r.out,
            "translator app=App iso=fr country= inc=0\nGreeting=Bonjour\n"
            "bad=(null)\nLast=fin\n");
  // The line of NULs gives no message but is counted, so the line without a separator is number 4.
  EXPECT_EQ(r.err, path + ":2 contains non-UTF-8 character(s). Skipped\n" +
                       path + ":4 does not contain '='. Skipped\n");
}

}  // namespace
