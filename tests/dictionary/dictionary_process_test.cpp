// SPDX-License-Identifier: Apache-2.0
// The dictionary side in real processes: where its base directory comes from
// (the load-time "resources" search, else a "Language" directory), where its
// log goes, and the lookups through the public entry points.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::ReadFile;
using ryx::test::RunChild;
using ryx::test::TempTree;

// Each text has one key, so a lookup of another key misses, and the two greetings differ, so the
// printed one shows which file answered.
constexpr const char kFrench[] = "Name fr\n\nKey Greeting\nValue Bonjour\n";
constexpr const char kEnglish[] = "Name en\n\nKey Greeting\nValue Hello\n";

// Every test gets its own tree with a copy of the probe in it, so a directory placed above
// opt/app/bin, such as opt/app/resources or opt/Language, can be found from the executable's own
// location.
class DictionaryProcessTest : public testing::Test {
 protected:
  // Runs the probe from <tree>/opt/app/bin with the commands `args`.
  ChildResult Probe(const std::vector<std::string>& args,
                    const std::map<std::string, std::string>& env = {}) {
    // Copied once per test: a second Probe call starts a new process from the same path and sees
    // the same tree.
    if (m_Exe.empty()) {
      m_Exe =
          m_Tree.CopyExecutable(ryx::test::ProbePath(), "opt/app/bin/probe");
    }
    std::vector<std::string> argv{m_Exe};
    argv.insert(argv.end(), args.begin(), args.end());
    // The working directory lies outside opt, so a log written below it cannot be mistaken for one
    // written beside a base directory.
    ChildResult r = RunChild(argv, env, m_Tree.MakeDir("cwd"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r;
  }
  std::string Log(const std::string& dir) const {
    return ReadFile(m_Tree.Path(dir + "/log/translate.log"));
  }

  TempTree m_Tree;
  std::string m_Exe;
};

TEST_F(DictionaryProcessTest, UsesTheResourceDirectoryFoundAtLoad) {
  m_Tree.WriteFile("opt/app/resources/FR/MyApp.lang", kFrench);
  m_Tree.WriteFile("opt/app/resources/EN/MyApp.lang", kEnglish);
  // The expected inc values also count a language that has no file: FR takes 1, DE takes 2 without
  // being printed, and the English fallback shows 3.
  const ChildResult r =
      Probe({"dict", "MyApp", "fr", "-", "Greeting", "Missing", "--", "lang",
             "MyApp", "de", "-", "Greeting"});
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=FR country= "
            "inc=1\nGreeting=Bonjour\nMissing=(null)\n"
            "translator app=MyApp iso=EN country= inc=3\nGreeting=Hello\n");
  // The log directory is a sibling of resources, and its lines follow the order of the commands;
  // hits add nothing.
  EXPECT_EQ(Log("opt/app"),
            "FR (MyApp) key not found: Missing\n"
            "No \"DE (MyApp)\" files found, trying EN.\n");
}

TEST_F(DictionaryProcessTest, SearchesForALanguageDirectoryWithoutResources) {
  m_Tree.WriteFile("opt/Language/FR-CA/MyApp.lang", kFrench);
  // The single argument fr_CA is split into language FR and country CA, which together name the
  // directory FR-CA and the log prefix.
  const ChildResult r = Probe({"bundle", "MyApp", "fr_CA", "Greeting", "Nope"});
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=FR country=CA inc=1\nGreeting=Bonjour\n"
            "Nope=(null)\n");
  EXPECT_EQ(Log("opt"), "FR-CA (MyApp) key not found: Nope\n");
}

TEST_F(DictionaryProcessTest, FindsTheLanguageDirectoryThroughTheEnvironment) {
  m_Tree.WriteFile("elsewhere/Language/FR/MyApp.lang", kFrench);
  // The variable names the parent of Language, not Language itself. An empty country prints the
  // same as "-" does elsewhere.
  const ChildResult r = Probe({"lang", "MyApp", "fr", "", "Greeting"},
                              {{"QALO_HB_ROOT", m_Tree.Path("elsewhere")}});
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=FR country= inc=1\nGreeting=Bonjour\n");
}

TEST_F(DictionaryProcessTest,
       WithNoDirectoryAnywhereFallsBackAndLogsBelowTheCwd) {
  // English has no file either, yet a translator comes back and answers null.
  const ChildResult r = Probe({"lang", "MyApp", "fr", "-", "Greeting"});
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=EN country= inc=2\nGreeting=(null)\n");
  // Only the fallback is logged; the failed lookup of Greeting in the empty translator adds no
  // line.
  EXPECT_EQ(Log("cwd"), "No \"FR (MyApp)\" files found, trying EN.\n");
}

TEST_F(DictionaryProcessTest, LoggingOffWritesNoLog) {
  // The missing key and the absent DE file would each log a line if logging were on.
  m_Tree.WriteFile("opt/app/resources/FR/MyApp.lang", "bogus\n\nKey A\n");
  Probe({"logoff", "--", "dict", "MyApp", "fr", "-", "Missing", "--", "dict",
         "MyApp", "de", "-"});
  // Checks the directory rather than the file, so even an empty log directory fails the test.
  EXPECT_FALSE(std::filesystem::exists(m_Tree.Path("opt/app/log")));
}

TEST_F(DictionaryProcessTest, FreeCacheMakesTheNextLookupBuildAnew) {
  m_Tree.WriteFile("opt/app/resources/FR/MyApp.lang", kFrench);
  // The second lookup repeats inc=1 because it comes from the cache; only after freecache does the
  // number rise to 2.
  const ChildResult r =
      Probe({"dict", "MyApp", "fr", "-", "--", "dict", "MyApp", "fr", "-", "--",
             "freecache", "--", "dict", "MyApp", "fr", "-", "Greeting"});
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=FR country= inc=1\n"
            "translator app=MyApp iso=FR country= inc=1\n"
            "translator app=MyApp iso=FR country= inc=2\nGreeting=Bonjour\n");
}

TEST_F(DictionaryProcessTest, TheBaseIsFixedAtTheFirstLookup) {
  m_Tree.WriteFile("opt/app/resources/FR/MyApp.lang", kFrench);
  m_Tree.WriteFile("other/FR/MyApp.lang",
                   "Name other\n\nKey Greeting\nValue Salut\n");
  // Set before the first lookup, the new resource directory is the base...
  ChildResult r = Probe({"setres", m_Tree.Path("other"), "--", "dict", "MyApp",
                         "fr", "-", "Greeting"});
  EXPECT_EQ(
      r.out,
      "setres=1\ntranslator app=MyApp iso=FR country= inc=1\nGreeting=Salut\n");
  // ...set after it, it changes nothing for the dictionary side.
  r = Probe({"dict", "MyApp", "fr", "-", "--", "freecache", "--", "setres",
             m_Tree.Path("other"), "--", "dict", "MyApp", "fr", "-",
             "Greeting"});
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=FR country= inc=1\nsetres=1\n"
            "translator app=MyApp iso=FR country= inc=2\nGreeting=Bonjour\n");
}

}  // namespace
