// SPDX-License-Identifier: Apache-2.0
// Dictionary lookups while the process exits, in a real plugin-style host
// (exit_host.cpp) that loads the library after its own static objects exist:
// the table, its lock, the base directory and the pooled texts must outlive
// the library's static objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::RunChild;
using ryx::test::TempTree;

// Runs the host from <tree>/opt/application/bin, below which "resources"
// holds French, German and English files of MyApplication (a base directory
// long enough that its text lives on the heap), with `args` after the
// library's path.
ChildResult RunHost(const std::vector<std::string>& args) {
  TempTree tree;
  const std::string host = tree.CopyExecutable(RYX_DICTIONARY_EXIT_HOST_PATH,
                                               "opt/application/bin/host");
  tree.WriteFile("opt/application/resources/FR/MyApplication.lang",
                 "Name fr\n\nKey Greeting\nValue Bonjour\n");
  tree.WriteFile("opt/application/resources/DE/MyApplication.lang",
                 "Name de\n\nKey Greeting\nValue Guten Tag\n");
  tree.WriteFile(
      "opt/application/resources/EN/MyApplication.lang",
      "Name en\n\nKey Greeting\nValue Hello\nKey Farewell\nValue Goodbye\n");
  std::vector<std::string> argv = {host, RYX_LIBRARY_PATH, "MyApplication"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunChild(argv, {}, tree.Root());
}

TEST(DictionaryExitTest, AHostDestructorStillGetsEveryAnswer) {
  // French again (cached in main), German first built at exit, and Italian,
  // which has no file and falls back to English at exit.
  const ChildResult r =
      RunHost({"fr", "Greeting", "Farewell", "--", "de", "it"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "main Greeting=Bonjour\nmain Farewell=(null)\n"
            "exit Greeting=Bonjour\nexit Farewell=(null)\n"
            "fr Greeting=Bonjour\nfr Farewell=(null)\n"
            "de Greeting=Guten Tag\nde Farewell=(null)\n"
            "it Greeting=Hello\nit Farewell=Goodbye\n");
}

// The dictionary side first used at exit takes its base directory from the
// resource directory found at load, which is gone by then as an object.
TEST(DictionaryExitTest, AFirstLookupAtExitFindsTheResourceDirectory) {
  const ChildResult r = RunHost({"-", "Greeting", "--", "fr", "it"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "fr Greeting=Bonjour\nit Greeting=Hello\n");
}

}  // namespace
