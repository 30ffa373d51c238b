// SPDX-License-Identifier: Apache-2.0
// ryxlate check --format sarif and --format github: the findings of a real
// run, as code-scanning services and CI runners read them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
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

// A tree with an error, warnings at lines and at no line, keys, and an
// application without a reference (a note on the directory).
void WriteTree(TempTree& tree) {
  // Against this reference the French file lacks %0 in Greeting and has no Bye. Its Title and
  // TITLE count as one key, Extra is unknown, and "broken" has no separator.
  tree.WriteFile("res/App.properties", "Greeting=Hello %0\nBye=Bye\nTitle=x\n");
  tree.WriteFile("res/App_fr.properties",
                 "Greeting=Bonjour\nTitle=a\nTITLE=b\nExtra=x\nbroken\n");
  tree.WriteFile("res/Lone_de.properties", "A=b\n");
  // File names a URI must encode, and a key that is not UTF-8.
  tree.WriteFile("my dir/\xC3\xBC b%#.properties", "k\xFF=1\n");
  tree.WriteFile("my dir/\xC3\xBC b%#.lang",
                 "Name X\nCharset ISO-8859-1\n\nKey k\xFF\nValue 1\n"
                 "Key k\xFF\nValue 2\n");
}

// `uri` with its percent-encoded bytes decoded and "file://" dropped.
std::string DecodedPath(std::string uri) {
  if (uri.rfind("file://", 0) == 0) uri.erase(0, 7);
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    // The bound makes sure two digits follow the percent sign. For "%20" the digits give a space,
    // i moves on by 2, and the loop's own step passes the last digit. A decoded percent sign is
    // not decoded again.
    if (uri[i] == '%' && i + 2 < uri.size()) {
      path += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  return path;
}

// The codes of the documentation's table of codes.
std::set<std::string> DocumentedCodes() {
  std::ifstream docs(RYX_DOCS_DIR "/ryxlate.md");
  std::set<std::string> codes;
  bool inTable = false;
  // If the document cannot be opened, the loop does not run and the set stays empty, so the
  // comparison with the rules fails.
  for (std::string line; std::getline(docs, line);) {
    if (line == "### Codes") inTable = true;
    // The heading "### Codes" does not match "## ", since its third character is another #, so the
    // scan ends at the next second-level heading.
    if (inTable && line.rfind("## ", 0) == 0) break;
    // The code starts at index 3, after the bar, space and backtick. In a row starting with
    // `extra-key`, the closing backtick is at 12, so 12 - 3 = 9 characters are taken.
    if (inTable && line.rfind("| `", 0) == 0)
      codes.insert(line.substr(3, line.find('`', 3) - 3));
  }
  return codes;
}

class SarifReportTest : public testing::Test {
 protected:
  // Runs check with `args` as JSON findings and as SARIF; validates the
  // SARIF log against the schema and returns both.
  std::pair<json, json> Run(const std::vector<std::string>& args) {
    // The two runs differ in the output options alone, so their findings can be compared one by
    // one.
    std::vector<std::string> asJson = {"check", "--json"};
    std::vector<std::string> asSarif = {"check", "--format", "sarif"};
    asJson.insert(asJson.end(), args.begin(), args.end());
    asSarif.insert(asSarif.end(), args.begin(), args.end());
    const ChildResult j = m_Tool.Run(asJson);
    const ChildResult s = m_Tool.Run(asSarif);
    // The choice of format must change neither the exit code nor the error output. These checks
    // are EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(s.exitCode, j.exitCode) << s.err;
    EXPECT_EQ(s.err, j.err);
    // The log is stored after both runs and given to the validator as a file.
    m_Tree.WriteFile("report.sarif", s.out);
    const ChildResult valid = ryx::test::RunChild(
        {RYX_PYTHON3, RYX_JSON_VALIDATOR,
         RYX_TEST_DATA_DIR "/sarif/sarif-2.1.0-subset.schema.json",
         m_Tree.Path("report.sarif")},
        {}, m_Tree.Root());
    EXPECT_EQ(valid.exitCode, 0) << valid.out << valid.err;
    // Output that is not valid JSON makes parse throw, which fails the calling test.
    return {json::parse(j.out), json::parse(s.out)};
  }

  // Each result is its finding: code, level, message, file, line and key.
  static void ExpectSameFindings(const json& findings, const json& sarif) {
    const json& run = sarif["runs"][0];
    const json& rules = run["tool"]["driver"]["rules"];
    const json& results = run["results"];
    // Results are matched by position, so equal counts must hold before the loop indexes them. On
    // failure ASSERT leaves this helper, but the calling test goes on.
    ASSERT_EQ(results.size(), findings.size());
    for (std::size_t i = 0; i < findings.size(); ++i) {
      const json& f = findings[i];
      const json& r = results[i];
      SCOPED_TRACE(f.dump());
      EXPECT_EQ(r["ruleId"], f["code"]);
      // ruleIndex must point at the rule with the same code, so a reordered rule list with stale
      // indexes fails here.
      EXPECT_EQ(rules[r["ruleIndex"].get<std::size_t>()]["id"], f["code"]);
      EXPECT_EQ(r["level"], f["severity"]);
      EXPECT_EQ(r["message"]["text"], f["message"]);
      const json& where = r["locations"][0]["physicalLocation"];
      EXPECT_EQ(DecodedPath(where["artifactLocation"]["uri"]),
                f["file"].get<std::string>());
      if (f["line"] == 0) {
        EXPECT_FALSE(where.contains("region"));
      } else {
        EXPECT_EQ(where["region"]["startLine"], f["line"]);
      }
      if (f.contains("key")) {
        EXPECT_EQ(r["properties"]["key"], f["key"]);
      } else {
        EXPECT_FALSE(r.contains("properties"));
      }
    }
  }

  // m_Tool is built from m_Tree, so the tree must stay declared first.
  TempTree m_Tree;
  ToolRunner m_Tool{m_Tree};
};

TEST_F(SarifReportTest, TreeFindingsAreValidResultsOfDocumentedRules) {
  WriteTree(m_Tree);
  const auto [findings, sarif] = Run({"--resources", m_Tree.Path("res")});
  std::set<std::string> codes;
  for (const json& f : findings) codes.insert(f["code"]);
  // The fixture reaches each kind of finding it is meant to.
  for (const char* code :
       {"properties-no-separator", "placeholder-missing", "duplicate-key",
        "extra-key", "missing-key", "no-reference"}) {
    // This checks presence only; the tree may give further codes.
    EXPECT_EQ(codes.count(code), 1u) << code;
  }
  ExpectSameFindings(findings, sarif);
  // One rule per code, exactly the documented ones, each with its help.
  std::set<std::string> ruleIds;
  for (const json& rule : sarif["runs"][0]["tool"]["driver"]["rules"]) {
    // insert reports false for an id already in the set, which catches a rule listed twice.
    EXPECT_TRUE(ruleIds.insert(rule["id"]).second) << rule["id"];
    EXPECT_NE(rule["helpUri"].get<std::string>().find("ryxlate.md#codes"),
              std::string::npos);
  }
  // Comparing whole sets fails both for a rule the documentation lacks and for a documented code
  // without a rule.
  EXPECT_EQ(ruleIds, DocumentedCodes());
}

TEST_F(SarifReportTest, EncodesFileNamesAndReplacesBytesThatAreNotUtf8) {
  WriteTree(m_Tree);
  const auto [findings, sarif] =
      Run({"my dir/\xC3\xBC b%#.properties", "my dir/\xC3\xBC b%#.lang",
           m_Tree.Path("res/App.properties")});
  ExpectSameFindings(findings, sarif);
  const json& results = sarif["runs"][0]["results"];
  // The clean App.properties adds no result: the first belongs to the other bundle and the second
  // to the dictionary.
  ASSERT_EQ(results.size(), 2u);
  const json& first = results[0]["locations"][0]["physicalLocation"];
  // The space becomes %20, the two bytes of the accented letter %C3%BC, the percent sign %25 and
  // the hash %23, while the slash stays.
  EXPECT_EQ(first["artifactLocation"]["uri"],
            "my%20dir/%C3%BC%20b%25%23.properties");
  EXPECT_EQ(first["artifactLocation"]["uriBaseId"], "%SRCROOT%");
  EXPECT_EQ(results[1]["ruleId"], "duplicate-key");
  // The byte FF is replaced by U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(results[1]["properties"]["key"], "k\xEF\xBF\xBD");
}

TEST(GithubReportTest, OneCommandPerFindingAtItsLine) {
  TempTree tree;
  ToolRunner tool(tree);
  WriteTree(tree);
  const ChildResult r =
      tool.Run({"check", "--format", "github", "--resources", "res", "App"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  // The order is part of the expectation and does not follow line numbers. A missing key has no
  // line in the French file, so its command has no line property. Percent signs in messages are
  // escaped as %25, which turns %0 into %250.
  EXPECT_EQ(
      SplitLines(r.out),
      (std::vector<std::string>{
          "::warning file=res/App_fr.properties,line=3,"
          "title=duplicate-key::key 'Title' is defined again (first at "
          "line 2); the entry at line 3 wins",
          "::error file=res/App_fr.properties,line=5,"
          "title=properties-no-separator::does not contain '='. Skipped",
          "::warning file=res/App_fr.properties,title=missing-key::key "
          "'Bye' of the reference (default bundle, "
          "res/App.properties:2) is missing",
          "::warning file=res/App_fr.properties,line=4,"
          "title=extra-key::key 'Extra' is not in the reference "
          "(default bundle): obsolete, misspelt, or new here and still to be "
          "added to the reference?",
          "::warning file=res/App_fr.properties,line=1,"
          "title=placeholder-missing::placeholder %250 of the reference "
          "is missing (reference: 'Hello %250')"}));
  // --json together with --format is refused with exit code 2, even though github is a valid
  // format by itself.
  const ChildResult both =
      tool.Run({"check", "--json", "--format", "github", "--resources", "res"});
  EXPECT_EQ(both.exitCode, 2);
  EXPECT_NE(both.err.find("--format takes text, json, sarif or github"),
            std::string::npos);
}

}  // namespace
