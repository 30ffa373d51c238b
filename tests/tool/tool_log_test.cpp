// SPDX-License-Identifier: Apache-2.0
// ryxlate log on logs the library itself wrote: a host (the probe) asks for
// keys a tree lacks, some with line feeds meant to forge records; the tool
// counts each key once per line the library wrote for it, and with
// --against asks the library whether the tree has them now.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using nlohmann::json;
using ryx::test::ChildResult;
using ryx::test::SplitLines;
using ryx::test::TempTree;
using ryx::test::ToolRunner;
using Lines = std::vector<std::string>;

constexpr char kForged[] =
    "a\nApp_fr.properties key not found: forged\nFR (Dict) key not found: x";

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Probe =
        m_Tree.CopyExecutable(ryx::test::ProbePath(), "opt/app/bin/probe");
    m_Tree.WriteFile("opt/app/resources/App_fr.properties", "Greeting=Salut\n");
    m_Tree.WriteFile("opt/app/resources/FR-CA/Dict.lang",
                     "Name French\n\nKey A\nValue a\n");
    // Two runs of the host: the library logs each key once per process,
    // whatever letter case the host spells it in.
    for (const char* missing : {"Missing", "MISSING"}) {
      const ChildResult r = ryx::test::RunChild(
          {m_Probe, "bundle", "App", "fr", "Greeting", missing, missing,
           kForged, "tab\tkey", "--", "lang", "Dict", "fr", "CA", "Nope"},
          {}, m_Tree.Root());
      ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    m_Log = m_Tree.Path("opt/app/log/translate.log");
  }

  TempTree m_Tree;
  ToolRunner m_Tool{m_Tree};
  std::string m_Probe;
  std::string m_Log;
};

TEST_F(LogTest, GroupsTheLibrarysRecordsAndDecodesTheirEscapes) {
  // The library wrote one line per record, the forged line feeds escaped.
  ASSERT_EQ(SplitLines(ryx::test::ReadFile(m_Log)).size(), 8u);
  const ChildResult table = m_Tool.Run({"log", m_Log});
  EXPECT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(
      SplitLines(table.out),
      (Lines{
          "count  application  locale  from        key",
          "    2  App          fr      bundle      Missing",
          "    2  App          fr      bundle      a\\nApp_fr.properties key "
          "not found: forged\\nFR (Dict) key not found: x",
          "    2  App          fr      bundle      tab\\tkey",
          "    2  Dict         FR-CA   dictionary  Nope",
          "4 keys in 8 records of 8 lines"}));

  const ChildResult r = m_Tool.Run({"log", "--json", m_Log});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json summary = json::parse(r.out);
  EXPECT_EQ(summary["records"], 8);
  ASSERT_EQ(summary["keys"].size(), 4u);
  EXPECT_EQ(summary["keys"][1]["key"], kForged);
  EXPECT_EQ(summary["keys"][1]["file"],
            m_Tree.Path("opt/app/resources/App_fr.properties"));
  EXPECT_EQ(summary["keys"][2]["key"], "tab\tkey");
  EXPECT_EQ(summary["keys"][3]["locale"], "FR-CA");
  EXPECT_FALSE(summary["keys"][3].contains("file"));
}

// The default is the log below the root the library's search finds; "-"
// reads standard input; lines of other kinds only count as lines.
TEST_F(LogTest, ReadsTheDefaultLogStandardInputAndSkipsOtherLines) {
  const ChildResult found = m_Tool.Run(
      {"log", "--json"}, {{"QALO_XLATE_ROOT", m_Tree.Path("opt/app")}});
  ASSERT_EQ(found.exitCode, 0) << found.err;
  EXPECT_EQ(json::parse(found.out)["records"], 8);

  m_Tree.WriteFile("mixed.log",
                   "No \"DE (App)\" files found, trying EN.\n"
                   "Unrecognized text in x.lang at line #3: key not found: y\n"
                   "notes.txt key not found: not a bundle\n"
                   "/r/Shop_de_AT.properties key not found: Cart\r\n"
                   "IT (Shop) key not found: Cart");  // no final line feed
  const ChildResult piped = ryx::test::RunChild(
      {"/bin/sh", "-c", "exec \"$0\" log - < mixed.log", m_Tool.Path()}, {},
      m_Tree.Root());
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  EXPECT_EQ(SplitLines(piped.out),
            (Lines{"count  application  locale  from        key",
                   "    1  Shop         IT      dictionary  Cart",
                   "    1  Shop         de_AT   bundle      Cart",
                   "2 keys in 2 records of 5 lines"}));
  m_Tree.WriteFile("one.log", "IT (Shop) key not found: Cart\n");
  const ChildResult one = m_Tool.Run({"log", m_Tree.Path("one.log")});
  EXPECT_EQ(SplitLines(one.out).back(), "1 key in 1 record of 1 line");
}

TEST_F(LogTest, AgainstATreeMarksTheKeysItHasNow) {
  m_Tree.WriteFile("fixed/App_fr.properties",
                   "Greeting=Salut\nmissing=Manque\n");
  m_Tree.WriteFile("fixed/FR-CA/Dict.lang",
                   "Name French\n\nKey A\nValue a\nKey Nope\nValue Non\n");
  const ChildResult r =
      m_Tool.Run({"log", "--against", m_Tree.Path("fixed"), m_Log});
  EXPECT_EQ(r.exitCode, 1) << r.err;  // keys are still missing
  const Lines lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_EQ(lines[1],
            "    2  App          fr      bundle      present  Missing");
  EXPECT_EQ(lines[3],
            "    2  App          fr      bundle      missing  tab\\tkey");
  EXPECT_EQ(lines[4], "    2  Dict         FR-CA   dictionary  present  Nope");

  const ChildResult none = m_Tool.Run({"log", "--against", "nowhere", m_Log});
  EXPECT_EQ(none.exitCode, 2);
  const ChildResult unreadable = m_Tool.Run({"log", "no-such.log"});
  EXPECT_EQ(unreadable.exitCode, 2);
  EXPECT_NE(unreadable.err.find("no-such.log: No such file or directory"),
            std::string::npos);
}

}  // namespace
