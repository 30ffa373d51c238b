// SPDX-License-Identifier: Apache-2.0
// A bundle translator used while the process exits, in a real plugin-style
// host (exit_host.cpp) that loads the library after its own static objects
// exist: the keys the translator points at must outlive the library's static
// objects.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::RunChild;
using ryx::test::TempTree;

TEST(ExitTranslationTest, AHostDestructorStillGetsEveryAnswer) {
  TempTree tree;
  const std::string host =
      tree.CopyExecutable(RYX_EXIT_HOST_PATH, "opt/app/bin/host");
  tree.WriteFile("opt/app/resources/App_fr.properties",
                 "Greeting=Bonjour\nFarewell=Au revoir\n");
  // Hits in two spellings, and a key that is missing (reported once, in main).
  const ChildResult r = RunChild({host, RYX_LIBRARY_PATH, "App", "fr",
                                  "Greeting", "FAREWELL", "Absent", "absent"},
                                 {}, tree.Root());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "main Greeting=Bonjour\nmain FAREWELL=Au revoir\nmain "
            "Absent=(null)\nmain absent=(null)\n"
            "exit Greeting=Bonjour\nexit FAREWELL=Au revoir\nexit "
            "Absent=(null)\nexit absent=(null)\n");
}

// A key first found missing while the process exits would be logged under
// the log's lock, already destroyed by then: the log is closed first, so the
// lookup still answers null and the log keeps only what main caused.
TEST(ExitTranslationTest, AMissFirstSeenAtExitIsNotLogged) {
  TempTree tree;
  const std::string host =
      tree.CopyExecutable(RYX_EXIT_HOST_PATH, "opt/app/bin/host");
  tree.WriteFile("opt/app/resources/App_fr.properties", "Greeting=Bonjour\n");
  const ChildResult r = RunChild({host, RYX_LIBRARY_PATH, "App", "fr",
                                  "Greeting", "Missing", "--", "LateMiss"},
                                 {}, tree.Root());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(
      r.out,
      "main Greeting=Bonjour\nmain Missing=(null)\nexit Greeting=Bonjour\n"
      "exit Missing=(null)\nexit LateMiss=(null)\n");
  EXPECT_EQ(ryx::test::ReadFile(tree.Path("opt/app/log/translate.log")),
            tree.Path("opt/app/resources/App_fr.properties") +
                " key not found: Missing\n");
}

}  // namespace
