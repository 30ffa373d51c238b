// SPDX-License-Identifier: Apache-2.0
// ryxlate pseudo: the pseudo-translated bundle, read back by the library,
// answers bracketed, accented, padded texts whose placeholders still work.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "support/temp_tree.h"
#include "tool_runner.h"
#include "view/file_contents.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::ReadFile;
using ryx::test::SplitLines;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

using Lines = std::vector<std::string>;

// Each value exercises another rule of the rewriting: positional %0 and {0}, typed %s:2, doubled
// %% and {{ }}, outer spaces, an empty text. In Spaced the closing backslash joins the empty line
// after it, which keeps the two trailing spaces; without that empty line, "Empty=" would be joined
// on instead.
constexpr char kReference[] =
    "Save=Save\n"
    "Welcome=Welcome, %0! You have %1 new messages.\n"
    "Braces={1} of {0}\n"
    "Typed=%s:2 files on %d:1\n"
    "Weight=%5.2f kg\n"
    "Escapes=100%% of {{x}}\n"
    "Spaced=\\  padded  \\\n"
    "\n"
    "Empty=\n";

// The compiler does not check the arguments against the template, so a caller must pass types that
// match its specifications. The result is copied out of the local buffer on return.
std::string Typed(const char* templ, ...) {
  char buffer[256];
  va_list args;
  va_start(args, templ);
  CRyXlate::InsertVariableVA(buffer, sizeof buffer, templ, args);
  va_end(args);
  return buffer;
}

TEST(PseudoTest, TheLibraryAnswersPseudoTextsWhosePlaceholdersStillWork) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", kReference);
  tree.WriteFile("res/App_fr.properties", "Save=Enregistrer\n");
  const ChildResult r =
      tool.Run({"pseudo", "--resources", tree.Path("res"), "App"});
  // The steps below read the written bundle back, so a failed run has to end the test here.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Without --locale the file takes the suffix qps, and standard output holds its path and nothing
  // else.
  const std::string written = tree.Path("res/App_qps.properties");
  EXPECT_EQ(r.out, written + "\n");

  const ChildResult get =
      tool.Run({"get", "--resources", tree.Path("res"), "App", "qps", "Save",
                "Welcome", "Braces", "Escapes", "Spaced", "Empty"});
  ASSERT_EQ(get.exitCode, 0) << get.err;
  // The expected tildes come to 30% of the text's length, rounded up, with placeholders and outer
  // spaces counted: Save has 4 characters, 1.2, so 2 tildes; Welcome has 38, 11.4, so 12. Outer
  // spaces stay outside the brackets, and an empty text gets neither brackets nor padding.
  EXPECT_EQ(
      SplitLines(get.out),
      (Lines{"Save=[Šåṽé~~]",
             "Welcome=[Ŵéĺçöṁé, %0! Ýöû ĥåṽé %1 ñéŵ ṁéššåĝéš.~~~~~~~~~~~~]",
             "Braces=[{1} öƒ {0}~~~]", "Escapes=[100%% öƒ {{x}}~~~~~]",
             "Spaced=  [þåđđéđ~~~]  ", "Empty="}));
  // The other locales are served as before.
  const ChildResult fr =
      tool.Run({"get", "--resources", tree.Path("res"), "App", "fr", "Save"});
  EXPECT_EQ(fr.out, "Save=Enregistrer\n");

  // Positional inserts through the library's formatter, as a host fills them.
  const auto format = [&tool](const std::string& templ) {
    // Values count from zero: Ann fills %0 and {0}, 3 fills %1 and {1}.
    return tool.Run({"format", templ, "Ann", "3"}).out;
  };
  EXPECT_EQ(format("[Ŵéĺçöṁé, %0! Ýöû ĥåṽé %1 ñéŵ ṁéššåĝéš.~~~~~~~~~~~~]"),
            "[Ŵéĺçöṁé, Ann! Ýöû ĥåṽé 3 ñéŵ ṁéššåĝéš.~~~~~~~~~~~~]\n");
  EXPECT_EQ(format("[{1} öƒ {0}~~~]"), "[3 öƒ Ann~~~]\n");
  // No placeholder takes a value here, so the formatter appends both in parentheses. %% shrinks to
  // one percent sign, while the doubled braces stay as they are.
  EXPECT_EQ(format("[100%% öƒ {{ẋ}}~~~~~]"), "[100% öƒ {{ẋ}}~~~~~] (Ann, 3)\n");

  // Typed specifications through the library's typed inserts.
  ryxtool::FileContents contents;
  ASSERT_TRUE(ryxtool::ReadPropertiesFile(written, contents));
  const ryxtool::FileEntry* typed = contents.Find("Typed");
  const ryxtool::FileEntry* weight = contents.Find("Weight");
  // Both pointers are dereferenced below, so a key that is not found must stop the test.
  ASSERT_TRUE(typed && weight);
  EXPECT_EQ(typed->value, "[%s:2 ƒîĺéš öñ %d:1~~~~~~]");
  // The number after the colon picks the argument: %s:2 takes the second, disk, and %d:1 the
  // first, 7, although the text has them the other way round.
  EXPECT_EQ(Typed(typed->value.c_str(), 7, "disk"), "[disk ƒîĺéš öñ 7~~~~~~]");
  // A width of 5 pads 2.50 with one space, which shows after the bracket.
  EXPECT_EQ(Typed(weight->value.c_str(), 2.5), "[ 2.50 ķĝ~~~]");
}

// With no default bundle in the tree, the English dictionary supplies the reference texts.
TEST(PseudoTest, DictionaryReferenceAndExpansionAndLocale) {
  TempTree tree;
  ToolRunner tool(tree);
  // The one Button entry here is what the note about left-out buttons counts.
  tree.WriteFile("res/EN/(Common).lang",
                 "Name English\n\nButton OK\nLabel OK\n");
  tree.WriteFile("res/EN/Dict.lang",
                 "Name English\n\nKey Hello\nValue Hello\n");
  tree.WriteFile("res/DE/Dict.lang",
                 "Name Deutsch\n\nKey Hello\nValue Hallo\n");
  const ChildResult r =
      tool.Run({"pseudo", "--resources", tree.Path("res"), "--locale", "en-XA",
                "--expand", "100", "Dict"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The hyphen of en-XA becomes an underscore in the file name, yet get below still asks for
  // en-XA.
  EXPECT_EQ(r.out, tree.Path("res/Dict_en_XA.properties") + "\n");
  EXPECT_NE(
      r.err.find(
          "note: a bundle serves no button labels; the 1 buttons are left out"),
      std::string::npos)
      << r.err;
  const ChildResult get = tool.Run(
      {"get", "--resources", tree.Path("res"), "Dict", "en-XA", "Hello"});
  // Hello has 5 characters, so an expansion of 100 gives 5 tildes.
  EXPECT_EQ(get.out, "Hello=[Ĥéĺĺö~~~~~]\n");
  const ChildResult de =
      tool.Run({"get", "--resources", tree.Path("res"), "Dict", "de", "Hello"});
  EXPECT_EQ(de.out, "Hello=Hallo\n");

  // A second run replaces its own file.
  tree.WriteFile("res/EN/Dict.lang", "Name English\n\nKey Hello\nValue Hi\n");
  // This run leaves out --expand, so Hi gets the default padding: 30% of 2 is 0.6, rounded up to 1
  // tilde.
  ASSERT_EQ(tool.Run({"pseudo", "--resources", tree.Path("res"), "--locale",
                      "en-XA", "Dict"})
                .exitCode,
            0);
  EXPECT_EQ(tool.Run({"get", "--resources", tree.Path("res"), "Dict", "en-XA",
                      "Hello"})
                .out,
            "Hello=[Ĥî~]\n");
}

TEST(PseudoTest, ReportsReferenceProblemsAndKeysABundleCannotHold) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/EN/Dict.lang",
                 "Name English\n\nKey a=b\nValue has equals\nKey ok\nValue "
                 "fine\nnonsense\n");
  const ChildResult r =
      tool.Run({"pseudo", "--resources", tree.Path("res"), "Dict"});
  // Exit code 1 means problems were reported but the bundle was still written, as the read below
  // shows; a refusal gives 2.
  EXPECT_EQ(r.exitCode, 1);
  const std::string lang = tree.Path("res/EN/Dict.lang");
  EXPECT_NE(r.err.find(lang + ":7: error: Unrecognized text in"),
            std::string::npos)
      << r.err;
  EXPECT_NE(
      r.err.find(lang +
                 ":3: warning: the key 'a=b' cannot be written in a bundle: it "
                 "holds \"=\"; it is left out [key-not-writable]"),
      std::string::npos)
      << r.err;
  ryxtool::FileContents contents;
  ASSERT_TRUE(ryxtool::ReadPropertiesFile(tree.Path("res/Dict_qps.properties"),
                                          contents));
  // The size check also guards the access to the first entry.
  ASSERT_EQ(contents.Entries().size(), 1u);
  EXPECT_EQ(contents.Entries()[0].key, "ok");
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // after "pseudo --resources <res>"
  // A part of the expected error output, not the whole of it.
  const char* message;
};

TEST(PseudoTest, RefusesWhatItCannotDoAndWritesNothing) {
  // The two expansion cases fail differently: "30%" is not a plain number, and 5000 is one but too
  // large. Both get the same message.
  const FailureCase cases[] = {
      {"no reference", {"Other"}, "has no reference texts for Other"},
      {"a real translation in the way",
       {"--locale", "fr", "App"},
       "App_fr.properties exists and is no pseudo-translation; nothing "
       "written"},
      {"the reference itself",
       {"--locale", "en", "App"},
       "would take the place of the reference"},
      {"bad expansion",
       {"--expand", "30%", "App"},
       "--expand takes a whole percentage"},
      {"too much expansion",
       {"--expand", "5000", "App"},
       "--expand takes a whole percentage"},
      {"no file name for it",
       {"--locale", "a/b", "App"},
       "no bundle file can serve"},
      {"application with an underscore",
       {"My_App"},
       "no bundle file can serve"},
      {"no application", {}, "needs one APP"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each case keeps a file written by one from hiding a fault in the next.
    TempTree tree;
    ToolRunner tool(tree);
    tree.WriteFile("res/App.properties", "Save=Save\n");
    tree.WriteFile("res/App_fr.properties", "Save=Enregistrer\n");
    std::vector<std::string> args = {"pseudo", "--resources", tree.Path("res")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ChildResult r = tool.Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The French file must keep its text even in the case that names fr as the target locale.
    EXPECT_EQ(ReadFile(tree.Path("res/App_fr.properties")),
              "Save=Enregistrer\n");
    EXPECT_EQ(ReadFile(tree.Path("res/App_qps.properties")), "");
  }
  TempTree tree;
  ToolRunner tool(tree);
  // This case stands outside the table because the loop passes the existing res directory each
  // time.
  const ChildResult missing =
      tool.Run({"pseudo", "--resources", tree.Path("none"), "App"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("no such directory"), std::string::npos);
}

}  // namespace
