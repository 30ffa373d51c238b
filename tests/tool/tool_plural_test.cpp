// SPDX-License-Identifier: Apache-2.0
// ryxlate get --count and --fallback: the plural form and the per-key
// fallback of the companion library, as a host of it gets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

// Polish forms without [one] and [other]; the default bundle (English text)
// has those, and a key of its own; the English dictionary a key of its own.
void WriteResources(TempTree& tree, const std::string& dir) {
  tree.WriteFile(dir + "/App_pl.properties",
                 "files[few]=pl few\nfiles[many]=pl many\nfiles[0]=pl none\n");
  tree.WriteFile(
      dir + "/App.properties",
      "files[one]=one file\nfiles[other]=some files\nOnlyDefault=default\n");
  tree.WriteFile(dir + "/EN/App.lang",
                 "Name English\n\nKey OnlyEnglish\nValue english\n");
}

struct GetCase {
  std::vector<std::string> options;
  const char* key;
  int exitCode;
  const char* out;
};

TEST(GetPluralTest, CountAndFallbackAsAHostGetsThem) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "data/resources");
  const GetCase cases[] = {
      {{"--count", "3"}, "files", 0, "files=pl few\n"},
      {{"--count", "22"}, "files", 0, "files=pl few\n"},
      {{"--count", "5"}, "files", 0, "files=pl many\n"},
      {{"--count", "0"}, "files", 0, "files=pl none\n"},
      // Polish 1 is [one], which the Polish file lacks, and so [other].
      {{"--count", "1"}, "files", 1, ""},
      // Key by key: the default bundle has it, under English rules.
      {{"--fallback", "--count", "1"}, "files", 0, "files=one file\n"},
      {{"--count", "1", "--fallback"}, "files", 0, "files=one file\n"},
      {{"--fallback"}, "OnlyDefault", 0, "OnlyDefault=default\n"},
      {{"--fallback"}, "OnlyEnglish", 0, "OnlyEnglish=english\n"},
      {{}, "OnlyDefault", 1, ""},
      {{"--fallback"}, "Nowhere", 1, ""},
  };
  for (const GetCase& c : cases) {
    std::string what;
    for (const std::string& o : c.options) what += o + " ";
    SCOPED_TRACE(what + c.key);
    // With --resources (the options pass to the re-run), and with the
    // library's own search finding the tree.
    std::vector<std::string> given = {"get", "--resources",
                                      tree.Path("data/resources")};
    given.insert(given.end(), c.options.begin(), c.options.end());
    given.insert(given.end(), {"App", "pl", c.key});
    const ChildResult g = tool.Run(given);
    EXPECT_EQ(g.exitCode, c.exitCode) << g.err;
    EXPECT_EQ(g.out, c.out);
    std::vector<std::string> found = {"get"};
    found.insert(found.end(), c.options.begin(), c.options.end());
    found.insert(found.end(), {"App", "pl", c.key});
    const ChildResult f =
        tool.Run(found, {{"QALO_XLATE_ROOT", tree.Path("data")}});
    EXPECT_EQ(f.exitCode, c.exitCode) << f.err;
    EXPECT_EQ(f.out, c.out);
  }
}

TEST(GetPluralTest, ACountMustBeAWholeNumber) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteResources(tree, "resources");
  for (const char* bad : {"x", "3.5", "", "+2", "99999999999999999999", "4 "}) {
    SCOPED_TRACE(bad);
    const ChildResult r =
        tool.Run({"get", "--count", bad, "App", "pl", "files"}, {}, ".");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("--count needs a whole number"), std::string::npos)
        << r.err;
  }
  const ChildResult missing =
      tool.Run({"get", "App", "pl", "files", "--count"}, {}, ".");
  EXPECT_EQ(missing.exitCode, 1);  // after the positionals, "--count" is a key
  const ChildResult last = tool.Run({"get", "--count"}, {}, ".");
  EXPECT_EQ(last.exitCode, 2);
  const ChildResult negative =
      tool.Run({"get", "--count", "-22", "App", "pl", "files"}, {}, ".");
  EXPECT_EQ(negative.out, "files=pl few\n");
}

}  // namespace
