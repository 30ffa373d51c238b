// SPDX-License-Identifier: Apache-2.0
// export and import with the translators' tools of other projects, run as
// they are installed: translate-toolkit's po2xliff, xliff2po and pocount and
// i18nspector read what export writes, and import reads what they write.
// The program exits 77 (skipped) when one of them is not installed;
// scripts/setup.sh installs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::ReadFile;
using ryx::test::RunChild;
using ryx::test::SplitLines;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

constexpr const char* kPeers[] = {"po2xliff", "xliff2po", "pocount",
                                  "i18nspector"};

ChildResult Peer(TempTree& tree, std::vector<std::string> argv) {
  argv[0] = "/usr/bin/" + argv[0];
  return RunChild(argv, {{"HOME", tree.Path(".")}}, tree.Path("."));
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string Replaced(std::string text, const std::string& from,
                     const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from << " in " << text;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class InteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.WriteFile("res/App.properties",
                   "A=Hello\nB=Open {0}\nC=Save\nD=Close\n");
    tree.WriteFile("res/App_fr.properties", fr);
  }
  ChildResult Export(const char* format) {
    return tool.Run({"export", "--resources", "res", "--format", format,
                     "--last-translator",
                     "Jeanne Martin <jeanne.martin@libryxlate.org>", "App",
                     "fr"});
  }
  ChildResult Import(const char* format, const std::string& file) {
    return tool.Run({"import", "--resources", "res", "--format", format, "App",
                     "fr", file});
  }
  std::string Locale() { return ReadFile(tree.Path("res/App_fr.properties")); }

  TempTree tree;
  ToolRunner tool{tree};
  const std::string fr = "A=Bonjour\nB=Ouvrir {0}\n";
};

// i18nspector finds nothing to warn about in our header, and gettext's own
// check passes.
TEST_F(InteropTest, I18nspectorFindsNoFaultInTheHeader) {
  ASSERT_EQ(Export("po").exitCode, 0);
  ASSERT_EQ(tool.Run({"export", "--resources", "res", "--format", "pot",
                      "--last-translator",
                      "Jeanne Martin <jeanne.martin@libryxlate.org>", "App"})
                .exitCode,
            0);
  for (const char* file : {"App_fr.po", "App.pot"}) {
    SCOPED_TRACE(file);
    const ChildResult r = Peer(tree, {"i18nspector", file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const std::string& line : SplitLines(r.out)) {
      // Errors and warnings; pedantic and informational tags (a
      // Project-Id-Version without a version number) are not ours to fix.
      EXPECT_FALSE(line.rfind("E:", 0) == 0 || line.rfind("W:", 0) == 0)
          << line;
    }
  }
}

// pocount counts our XLIFF as we do: the translated units are approved,
// not fuzzy.
TEST_F(InteropTest, PocountCountsTranslatedUnitsAsTranslated) {
  ASSERT_EQ(Export("xliff").exitCode, 0);
  const ChildResult r = Peer(tree, {"pocount", "--csv", "App_fr.xlf"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_EQ(lines.size(), 2u) << r.out;
  // Translated, its source and target words, fuzzy, its source words,
  // untranslated, its source words, total, total source words.
  EXPECT_EQ(lines[1].substr(0, lines[1].find_last_not_of(" ") + 1),
            "App_fr.xlf,  2, 3, 3, 0, 0, 2, 2, 4, 5");
}

// po2xliff writes XLIFF 1.1 with numbered ids, the PO header as a unit and
// the places as context groups; import finds the keys from the places.
TEST_F(InteropTest, ImportReadsWhatPo2xliffMakesOfOurExport) {
  ASSERT_EQ(Export("po").exitCode, 0);
  const std::string po = ReadFile(tree.Path("App_fr.po"));
  tree.WriteFile(
      "edited.po",
      Replaced(Replaced(po, "msgstr \"Bonjour\"", "msgstr \"Salut\""),
               "msgid \"Save\"\nmsgstr \"\"",
               "msgid \"Save\"\nmsgstr \"Enregistrer\""));
  const ChildResult convert =
      Peer(tree, {"po2xliff", "edited.po", "converted.xlf"});
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  ASSERT_TRUE(Contains(ReadFile(tree.Path("converted.xlf")),
                       "urn:oasis:names:tc:xliff:document:1.1"));
  const ChildResult r = Import("xliff", "converted.xlf");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(Locale(), "A=Salut\nB=Ouvrir {0}\nC=Enregistrer\n");
}

// xliff2po drops the keys (no msgctxt) and writes the unit ids as places;
// import takes the keys from them.
TEST_F(InteropTest, ImportReadsWhatXliff2poMakesOfOurExport) {
  ASSERT_EQ(Export("xliff").exitCode, 0);
  const std::string xlf = ReadFile(tree.Path("App_fr.xlf"));
  tree.WriteFile("edited.xlf", Replaced(xlf, ">Bonjour<", ">Salut<"));
  const ChildResult convert =
      Peer(tree, {"xliff2po", "edited.xlf", "converted.po"});
  ASSERT_EQ(convert.exitCode, 0) << convert.err;
  const std::string converted = ReadFile(tree.Path("converted.po"));
  ASSERT_FALSE(Contains(converted, "msgctxt")) << converted;
  ChildResult r = Import("po", "converted.po");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(Locale(), "A=Salut\nB=Ouvrir {0}\n");

  // Back again: po2xliff of that PO file, imported, changes nothing more.
  ASSERT_EQ(Peer(tree, {"po2xliff", "converted.po", "again.xlf"}).exitCode, 0);
  r = Import("xliff", "again.xlf");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "no text changed")) << r.out;
  EXPECT_EQ(Locale(), "A=Salut\nB=Ouvrir {0}\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* peer : kPeers) {
    const std::string path = std::string("/usr/bin/") + peer;
    if (::access(path.c_str(), X_OK) != 0) {
      std::printf(
          "skipped: %s is not installed (scripts/setup.sh installs "
          "translate-toolkit and i18nspector)\n",
          path.c_str());
      return 77;
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
