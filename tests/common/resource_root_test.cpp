// SPDX-License-Identifier: Apache-2.0
// The resource-root search, run in real child processes whose executable is
// copied into temporary trees.
#include "common/resource_root.h"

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

// Checks both results of checkdir: the returned flag and the path it leaves in out. The calls
// share one out string, so each comparison relies on the call just before it.
TEST(CheckDirTest, BuildsThePathAndTestsForADirectory) {
  TempTree tree;
  tree.MakeDir("opt/app/resources");
  tree.WriteFile("opt/app/file", "x");
  std::string out = "untouched";

  // A null or an empty base is refused before out is written, which is why the initial text is
  // still there after both calls.
  EXPECT_FALSE(checkdir(nullptr, "resources", out));
  EXPECT_FALSE(checkdir("", "resources", out));
  EXPECT_EQ(out, "untouched");

  EXPECT_TRUE(checkdir(tree.Path("opt/app/").c_str(), "resources", out));
  // The trailing "/" of the base is dropped before "/resources" is joined on, so the path has a
  // single separator there.
  EXPECT_EQ(out, tree.Path("opt/app/resources"));
  // Only one trailing separator goes.
  EXPECT_TRUE(checkdir(tree.Path("opt/app//").c_str(), "resources", out));
  // "opt/app//" loses one slash and becomes "opt/app/", and joining "/resources" then gives
  // "opt/app//resources". The comparison is on the exact text, not on equivalent paths.
  EXPECT_EQ(out, tree.Path("opt/app/") + "/resources");
  // A backslash counts as a trailing separator too; a null sub adds nothing.
  EXPECT_TRUE(checkdir(tree.Path("opt/app\\").c_str(), nullptr, out));
  EXPECT_EQ(out, tree.Path("opt/app"));
  // An empty sub tests the base followed by "/".
  EXPECT_TRUE(checkdir(tree.Path("opt/app").c_str(), "", out));
  EXPECT_EQ(out, tree.Path("opt/app") + "/");
  // A file is not a directory; a missing path is not either.
  EXPECT_FALSE(checkdir(tree.Path("opt/app").c_str(), "file", out));
  // out receives the path that was tried even when the result is false, so a caller must go by the
  // return value and not by a changed out.
  EXPECT_EQ(out, tree.Path("opt/app/file"));
  EXPECT_FALSE(checkdir(tree.Path("opt/app").c_str(), "missing", out));
}

// One row of the search table: the directories to create, the place of the executable, the
// environment and current directory of the child, and the two values it must print.
struct RootCase {
  const char* name;
  std::vector<const char*> dirs;           // made in the tree
  const char* executable;                  // where the probe lies
  // The map sorts by name, so the order in which a row writes its variables means nothing. In
  // "VariablesInOrder" QALO_LQT_ROOT is written first, yet OMR_HOME is the one that must win.
  std::map<std::string, std::string> env;  // "@" = tree root
  const char* cwd;                         // relative to the tree
  const char* expectedBase;                // "@" = tree root, "" = none
  const char* expectedRoot;
};

// Puts the tree's root in place of each "@", because the temporary path is known only at run time.
// With a root of /tmp/t, "@/opt/app" becomes "/tmp/t/opt/app". Text without "@" comes back
// unchanged, so "" stays empty and "rel/" stays relative.
std::string Expand(const std::string& text, const TempTree& tree) {
  std::string out;
  for (char c : text) {
    if (c == '@') {
      out += tree.Root();
    } else {
      out += c;
    }
  }
  return out;
}

class ResourceRootSearchTest : public testing::TestWithParam<RootCase> {};

// The result depends on the executable's location, the environment and the current directory. Each
// row therefore gets its own tree and its own child process, and the test process keeps its own
// state.
TEST_P(ResourceRootSearchTest, FindsTheFirstCandidateInOrder) {
  const RootCase& c = GetParam();
  TempTree tree;
  for (const char* dir : c.dirs) tree.MakeDir(dir);
  // The copy lies inside the tree, so the upward search starts from a directory whose ancestors
  // the row controls.
  const std::string exe =
      tree.CopyExecutable(ryx::test::ProbePath(), c.executable);
  std::map<std::string, std::string> env;
  for (const auto& [name, value] : c.env) env[name] = Expand(value, tree);
  // The child needs an existing directory to start in, and a row need not list it: "NothingFound"
  // names "work" only here. In "CurrentDirectory" it already exists as the parent of
  // "work/resources".
  tree.MakeDir(c.cwd);
  const ChildResult r = RunChild({exe, "root"}, env, tree.Path(c.cwd));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The whole output is compared, so a row that expects nothing found needs both names printed
  // with empty values.
  EXPECT_EQ(r.out, "g_root=" + Expand(c.expectedBase, tree) +
                       "\ng_XlateRoot=" + Expand(c.expectedRoot, tree) + "\n");
}

// The executable's own directory comes first, then its ancestors, nearest first. For
// a/b/c/d/e/probe the search tries a/b/c/d/e, a/b/c/d, a/b/c and a/b, and stops before a. Row
// names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceRootSearchTest,
    testing::Values(
        RootCase{"ExecutableDirectory",
                 {"opt/app/bin/resources"},
                 "opt/app/bin/probe",
                 {},
                 ".",
                 "@/opt/app/bin",
                 "@/opt/app/bin/resources"},
        RootCase{"Parent",
                 {"opt/app/resources"},
                 "opt/app/bin/probe",
                 {},
                 ".",
                 "@/opt/app",
                 "@/opt/app/resources"},
        RootCase{"GreatGrandparent",
                 {"a/b/resources"},
                 "a/b/c/d/e/probe",
                 {},
                 ".",
                 "@/a/b",
                 "@/a/b/resources"},
        // The fifth directory up is not searched.
        RootCase{"NoHigherThanFourLevels",
                 {"a/resources"},
                 "a/b/c/d/e/probe",
                 {},
                 ".",
                 "",
                 ""},
        RootCase{"NearestAncestorWins",
                 {"a/b/resources", "a/b/c/resources"},
                 "a/b/c/d/probe",
                 {},
                 ".",
                 "@/a/b/c",
                 "@/a/b/c/resources"},
        RootCase{"ExecutableBeatsEnvironment",
                 {"opt/app/resources", "env/resources"},
                 "opt/app/bin/probe",
                 {{"QALO_XLATE_ROOT", "@/env"}},
                 ".",
                 "@/opt/app",
                 "@/opt/app/resources"},
        // An empty variable is skipped; the base is the value exactly as read.
        RootCase{"EmptyVariableSkipped",
                 {"hb/resources"},
                 "x/probe",
                 {{"QALO_XLATE_ROOT", ""}, {"QALO_HB_ROOT", "@/hb/"}},
                 ".",
                 "@/hb/",
                 "@/hb/resources"},
        RootCase{"VariablesInOrder",
                 {"omr/resources", "lqt/resources"},
                 "x/probe",
                 {{"QALO_LQT_ROOT", "@/lqt"}, {"OMR_HOME", "@/omr"}},
                 ".",
                 "@/omr",
                 "@/omr/resources"},
        RootCase{"LastVariable",
                 {"dv/resources"},
                 "x/probe",
                 {{"QALO_XLATE_ROOT", "@/nothing"}, {"QALO_DV_ROOT", "@/dv"}},
                 ".",
                 "@/dv",
                 "@/dv/resources"},
        // Found through the current directory, the root is stored absolute.
        RootCase{"CurrentDirectory",
                 {"work/resources"},
                 "x/probe",
                 {{"QALO_HB_ROOT", "@/nothing"}},
                 "work",
                 "@/work",
                 "@/work/resources"},
        RootCase{"RelativeVariable",
                 {"work/rel/resources"},
                 "x/probe",
                 {{"OMR_HOME", "rel/"}},
                 "work",
                 "@/work/rel/",
                 "@/work/rel/resources"},
        RootCase{"NothingFound",
                 {"elsewhere/resources"},
                 "x/probe",
                 {},
                 "work",
                 "",
                 ""}),
    [](const testing::TestParamInfo<RootCase>& p) { return p.param.name; });

// The plain file lies one level above the probe's directory, where the search looks before the
// environment. A test for mere existence would stop there and report opt/app; the expected result
// is the OMR_HOME directory.
TEST(ResourceRootSearchTest, AFileCalledResourcesIsPassedOver) {
  TempTree tree;
  tree.WriteFile("opt/app/resources", "not a directory");
  tree.MakeDir("env/resources");
  const std::string exe =
      tree.CopyExecutable(ryx::test::ProbePath(), "opt/app/bin/probe");
  const ChildResult r =
      RunChild({exe, "root"}, {{"OMR_HOME", tree.Path("env")}}, tree.Root());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "g_root=" + tree.Path("env") +
                       "\ng_XlateRoot=" + tree.Path("env/resources") + "\n");
}

// A root found through the current directory stays where it was found when
// the host changes directory afterwards: texts of both sides and the log.
TEST(ResourceRootSearchTest,
     ARootFoundThroughTheCurrentDirectorySurvivesChdir) {
  TempTree tree;
  // The same key has a different value on each side, "Bonjour" in the .lang file and "Salut" in
  // the .properties file, so the output shows which file answered.
  tree.WriteFile("work/resources/FR/MyApp.lang",
                 "Name fr\n\nKey Greeting\nValue Bonjour\n");
  tree.WriteFile("work/resources/App_fr.properties", "Greeting=Salut\n");
  // This directory holds no resources, so a path still relative after the chdir would find
  // nothing.
  tree.MakeDir("elsewhere");
  const std::string exe =
      tree.CopyExecutable(ryx::test::ProbePath(), "bin/probe");
  // The probe runs the commands between the "--" marks in order within one process. The chdir
  // comes first, yet "root" must still print the work directory, so the search has to happen
  // before the first command runs.
  const ChildResult r =
      RunChild({exe, "chdir", tree.Path("elsewhere"), "--", "root", "--",
                "bundle", "App", "fr", "Greeting", "Missing", "--", "dict",
                "MyApp", "fr", "-", "Greeting", "Missing"},
               {}, tree.Path("work"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "g_root=" + tree.Path("work") +
                "\ng_XlateRoot=" + tree.Path("work/resources") +
                "\ntranslator app=App iso=fr country= inc=0\nGreeting=Salut\n"
                "Missing=(null)\n"
                "translator app=MyApp iso=FR country= inc=1\nGreeting=Bonjour\n"
                "Missing=(null)\n");
  // The log lies beside the resources directory, under the root that was found. Each side adds one
  // line for its missing key, in the order of the commands, and the key that was found adds none.
  EXPECT_EQ(ReadFile(tree.Path("work/log/translate.log")),
            tree.Path("work/resources/App_fr.properties") +
                " key not found: Missing\n" +
                "FR (MyApp) key not found: Missing\n");
  // A log path resolved against the new current directory would have created this one.
  EXPECT_FALSE(std::filesystem::exists(tree.Path("elsewhere/log")));
}

// The dictionary side's own search, at its first lookup, stores its base
// absolute too: after a chdir and an emptied cache its files are read again.
TEST(ResourceRootSearchTest,
     ALanguageDirectoryFoundThroughTheCurrentDirectorySurvivesChdir) {
  TempTree tree;
  // There is no resources directory in this tree, so the texts can come only from the Language
  // directory below the starting directory.
  tree.WriteFile("work/Language/FR/MyApp.lang",
                 "Name fr\n\nKey Greeting\nValue Bonjour\n");
  tree.MakeDir("elsewhere");
  const std::string exe =
      tree.CopyExecutable(ryx::test::ProbePath(), "bin/probe");
  // The first lookup must precede the chdir, since it is what fixes the base. Without "freecache"
  // the second lookup could be answered from memory, and a base left relative would go unnoticed.
  const ChildResult r =
      RunChild({exe, "dict", "MyApp", "fr", "-", "Greeting", "--", "chdir",
                tree.Path("elsewhere"), "--", "freecache", "--", "dict",
                "MyApp", "fr", "-", "Greeting", "Missing"},
               {}, tree.Path("work"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=FR country= inc=1\nGreeting=Bonjour\n"
            "translator app=MyApp iso=FR country= "
            "inc=2\nGreeting=Bonjour\nMissing=(null)\n");
  // Only the second lookup asks for "Missing", so this single line was written after the chdir and
  // still went to the log under work.
  EXPECT_EQ(ReadFile(tree.Path("work/log/translate.log")),
            "FR (MyApp) key not found: Missing\n");
}

}  // namespace
