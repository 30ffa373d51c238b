// SPDX-License-Identifier: Apache-2.0
// One answer to "which file serves this request", asked of every part: the
// library's GetBundle and GetLanguage and the companion library's fallback
// chain (a host process beside the tree), and the tool's export, get
// --fallback and stats (the tool as a process on the same tree). Every file
// of the tree says which it is in its key "Which".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using nlohmann::json;
using ryx::test::ChildResult;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

constexpr char kResources[] = "opt/app/resources";

// A request and what serves it: the bundle file of "App" (a bundle name), the
// dictionary request the locale becomes and the directory whose files serve
// "Dict" (a dictionary application; "EN" is the English fall-back).
struct Spelling {
  std::string locale;
  const char* bundle;
  const char* language;
  const char* country;
  const char* dictionary;
};

const std::vector<Spelling> kSpellings = {
    // "fil" is no two-letter language: the catalogue registers no "fil-PH".
    {"fil_PH", "App_fil_PH", "fil", "PH", "EN"},
    {"fil-PH", "App", "fil", "PH", "EN"},
    {"FIL_ph", "App_fil_PH", "FIL", "ph", "EN"},
    {"fr_CA", "App_fr_CA", "fr", "CA", "FR-CA"},
    {"FR-ca", "App_fr_CA", "FR", "ca", "FR-CA"},
    // A country of three letters is none; a parent cut at "_" is fr_CA.
    {"fr-CAN", "App", "fr", "", "FR"},
    {"fr_CA_x", "App_fr_CA", "fr", "", "FR"},
    // A script code: skipped after a "-", the end of the language at "_".
    {"zh_Hant_TW", "App", "zh", "", "ZH"},
    {"zh-Hant-TW", "App", "zh", "TW", "ZH-TW"},
    {"sr_Latn_RS", "App", "sr", "", "EN"},
    {"es_419", "App", "es", "", "EN"},
    {"en_US_POSIX", "App", "en", "", "EN"},
    {"x_", "App", "x", "", "EN"},
    {"", "App", "en", "", "EN"},
};

class AgreementTest : public testing::Test {
 protected:
  void SetUp() override {
    Write("App.properties", "Which=App\n");
    Write("App_fil_PH.properties", "Which=App_fil_PH\n");
    Write("App_fr_CA.properties", "Which=App_fr_CA\n");
    for (const char* directory :
         {"EN", "FR", "FR-CA", "ZH", "ZH-TW", "SR-RS"}) {
      Write(std::string(directory) + "/Dict.lang",
            std::string("Name ") + directory + "\n\nKey Which\nValue " +
                directory + "\n");
    }
    m_Probe = m_Tree.CopyExecutable(RYX_PLUS_PROBE_PATH, "opt/app/bin/probe");
  }

  void Write(const std::string& name, const std::string& content) {
    m_Tree.WriteFile(std::string(kResources) + "/" + name, content);
  }

  // The lines "name=value" of the probe's answer, as a map.
  std::map<std::string, std::string> Probe(
      const std::vector<std::string>& command) {
    const ChildResult r = ryx::test::RunInTree(m_Tree, m_Probe, command);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::string> answers;
    for (const std::string& line : ryx::test::SplitLines(r.out)) {
      const std::size_t eq = line.find('=');
      if (eq != std::string::npos)
        answers[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return answers;
  }

  // The translation of "Which" that `export` gives for each locale (the
  // reference's own text where the locale's view has none: the host is then
  // served the reference).
  std::map<std::string, std::string> Exported(ToolRunner& tool,
                                              const std::string& app,
                                              const std::string& reference) {
    std::vector<std::string> args = {
        "export", "--resources", kResources, "--format",
        "xliff",  "-o",          "out",      app};
    for (const Spelling& s : kSpellings) args.push_back(s.locale);
    m_Tree.WriteFile("out/.keep", "");
    const ChildResult r = tool.Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::string> served;
    for (const Spelling& s : kSpellings) {
      const std::string xlf = ryx::test::ReadFile(
          m_Tree.Path("out/" + app + "_" + s.locale + ".xlf"));
      const std::size_t target = xlf.find("<target");
      std::string text;
      const std::size_t close = xlf.find('>', target);
      if (target != std::string::npos && xlf[close - 1] != '/') {
        text = xlf.substr(close + 1, xlf.find("</target>", close) - close - 1);
      }
      served[s.locale] = text.empty() ? reference : text;
    }
    return served;
  }

  TempTree m_Tree;
  std::string m_Probe;
};

TEST_F(AgreementTest, EveryPartNamesTheFileTheLibraryServes) {
  ToolRunner tool(m_Tree);
  const std::map<std::string, std::string> appExport =
      Exported(tool, "App", "App");
  const std::map<std::string, std::string> dictExport =
      Exported(tool, "Dict", "EN");
  for (const Spelling& s : kSpellings) {
    SCOPED_TRACE("locale '" + s.locale + "'");
    // The library and the chain's first link.
    std::map<std::string, std::string> app =
        Probe({"served", "App", s.locale, "Which"});
    EXPECT_EQ(app["bundle"], s.bundle);
    EXPECT_EQ(app["first"], s.bundle);
    std::map<std::string, std::string> dict =
        Probe({"served", "Dict", s.locale, "Which"});
    EXPECT_EQ(dict["bundle"], s.dictionary);
    EXPECT_EQ(dict["first"], s.dictionary);
    EXPECT_EQ(
        Probe({"language", "Dict", s.language, s.country, "Which"})["language"],
        s.dictionary);

    // The tool: export's view, and get --fallback through the chain.
    EXPECT_EQ(appExport.at(s.locale), s.bundle);
    EXPECT_EQ(dictExport.at(s.locale), s.dictionary);
    for (const auto& [application, file] :
         {std::pair<std::string, std::string>{"App", s.bundle},
          {"Dict", s.dictionary}}) {
      EXPECT_EQ(tool.Run({"get", "--resources", kResources, "--fallback",
                          application, s.locale, "Which"})
                    .out,
                "Which=" + file + "\n")
          << application;
    }
  }
}

// stats lists a row under a spelling the catalogue registers, and each row
// shows the file a host asking that spelling gets.
TEST_F(AgreementTest, StatsRowsAreSpellingsThatReachTheirFiles) {
  ToolRunner tool(m_Tree);
  const std::map<std::string, std::vector<std::string>> rows = {
      {"App", {"fil_PH", "fr-CA"}},
      {"Dict", {"fr", "fr-CA", "sr-RS", "zh", "zh-TW"}}};
  for (const auto& [application, expected] : rows) {
    const ChildResult r =
        tool.Run({"stats", "--resources", kResources, "--json", application});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> listed;
    const json stats = json::parse(r.out);
    for (const json& row : stats["locales"]) {
      const std::string locale = row["locale"];
      listed.push_back(locale);
      const std::string last = row["files"].back();
      std::map<std::string, std::string> served =
          Probe({"served", application, locale, "Which"});
      // The last file of the row is the one whose "Which" the host gets.
      const std::string file = application == "App"
                                   ? "/" + served["bundle"] + ".properties"
                                   : "/" + served["bundle"] + "/Dict.lang";
      EXPECT_EQ(last.substr(last.size() - std::min(last.size(), file.size())),
                file)
          << locale;
    }
    EXPECT_EQ(listed, expected) << application;
  }
}

}  // namespace
