// SPDX-License-Identifier: Apache-2.0
// ryxlate convert --from java-properties: real Java-style files carried over,
// proved by the library's own reader and by ryxlate get.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
using Pairs = std::vector<std::pair<std::string, std::string>>;

std::string DataFile(const std::string& name) {
  return std::string(RYX_TEST_DATA_DIR) + "/java-properties/" + name;
}

// Reads the file in this process with the library's own reader instead of asking the tool, so a
// converter mistake cannot hide behind the tool's own output. The pairs keep the order of
// Entries(), and callers that compare whole lists depend on that order. A failed read is recorded
// but does not stop the test.
Pairs ReadBack(const std::string& path) {
  ryxtool::FileContents contents;
  EXPECT_TRUE(ryxtool::ReadPropertiesFile(path, contents)) << path;
  Pairs pairs;
  for (const ryxtool::FileEntry& e : contents.Entries())
    pairs.emplace_back(e.key, e.value);
  return pairs;
}

// Returns a pointer into `pairs`, so the list must outlive it; a temporary passed here would leave
// it dangling. The comparison is exact, letter case included. Null means the key is absent, and
// callers check for it before they dereference.
const std::string* ValueOf(const Pairs& pairs, const std::string& key) {
  for (const auto& [k, v] : pairs) {
    if (k == key) return &v;
  }
  return nullptr;
}

struct RealFileCase {
  const char* file;
  const char* locale;
  std::vector<std::pair<const char*, const char*>> texts;  // decoded by hand
};

// Each file goes through three steps that depend on one another: convert it, read the result with
// the library, then ask `get` for the same keys. The ASSERT lines leave the whole test body, so a
// failure in the first file also skips the second.
TEST(ConvertTest, RealFilesKeepEveryKeyAndTheDecodedTexts) {
  const RealFileCase cases[] = {
      {"LocalStrings_fr.properties",
       "fr",
       {{"cookies.fallToDebug",
         "\n Note : les occurrences suivantes d'erreurs de Cookies seront "
         "enregistrées au niveau DEBUG."},
        {"cookies.invalidSpecial", "Cookie spécial inconnu"},
        {"headers.maxCountFail",
         "Le nombre d''en-têtes [{0}] dépasse le maximum autorisé"}}},
      {"LocalStrings_ja.properties",
       "ja",
       {{"cookies.invalidSpecial", "Cookies: 不明な特別な Cookie"},
        {"parameters.fallToDebug",
         "\n 注: "
         "以降のパラメータエラーの発生はDEBUGレベルでログに出力されます。"}}},
  };
  for (const RealFileCase& c : cases) {
    SCOPED_TRACE(c.file);
    TempTree tree;
    ToolRunner tool(tree);
    // The output is named as a bundle, "Http" plus the locale, so that the later `get` call on
    // application Http finds it in the resource directory.
    const std::string out =
        tree.Path("res/Http_" + std::string(c.locale) + ".properties");
    tree.MakeDir("res");
    const ChildResult r = tool.Run(
        {"convert", "--from", "java-properties", DataFile(c.file), out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");

    const Pairs entries = ReadBack(out);
    // Both data files happen to have 27 keys, so one number serves the whole loop. A changed data
    // file, or a third case with another size, needs its own count.
    EXPECT_EQ(entries.size(), 27u);  // the key lines of the file
    // Collected in the order of `c.texts`, because `get` is expected to print its answers in the
    // order in which the keys are asked for.
    std::vector<std::string> keys;
    for (const auto& [key, text] : c.texts) {
      const std::string* value = ValueOf(entries, key);
      ASSERT_NE(value, nullptr) << key;
      EXPECT_EQ(*value, text) << key;
      keys.push_back(key);
    }
    // The licence header survives as comments.
    EXPECT_EQ(
        ReadFile(out).rfind("# Licensed to the Apache Software Foundation", 0),
        0u);

    // A host reading the converted bundle gets the decoded texts.
    std::vector<std::string> get = {"get", "--resources", tree.Path("res"),
                                    "Http", c.locale};
    get.insert(get.end(), keys.begin(), keys.end());
    const ChildResult g = tool.Run(get);
    ASSERT_EQ(g.exitCode, 0) << g.err;
    // The decoded text is put in as it stands, so a value that starts with a line feed, such as
    // cookies.fallToDebug, gives "cookies.fallToDebug=" followed by a real line break in the
    // expected output.
    std::string expected;
    for (const auto& [key, text] : c.texts)
      expected += std::string(key) + "=" + text + "\n";
    EXPECT_EQ(g.out, expected);
  }
}

// Every part of the Java-style syntax in one file (ISO-8859-1: "\xE9" is
// "é"), and what the library's format makes of it.
constexpr char kEverything[] =
    "# comment\n"
    "! other comment\n"
    "\n"
    "equals=one\n"
    "colon:two\n"
    "space three\n"
    "   indented  =  trailing space kept  \n"
    "my\\ key\\:x = escapes in keys\n"
    "latin=caf\xE9\n"
    "unicode=caf\\u00e9 \\uD83D\\uDE00\n"
    "controls=tab\\there\\nnext\\fform\n"
    "continued=one \\\n"
    "          two \\\n"
    "          three\n"
    "backslash=C:\\\\dir\\\\\n"
    "empty=\n"
    "lead=\\  two\n"
    "equals=last one wins\n";

// What changes on the way: "!" comments become "#" comments; the second "equals" replaces the
// value at the place of the first; two trailing spaces need a backslash and an empty line after
// them to survive; the key "my key:x" is framed by comments that switch separator-in-key off and
// on again; and the form feed is written as the raw byte, while tab and line feed stay escapes.
constexpr char kEverythingConverted[] =
    "# comment\n"
    "# other comment\n"
    "\n"
    "equals=last one wins\n"
    "colon=two\n"
    "space=three\n"
    "indented=trailing space kept  \\\n"
    "\n"
    "# ryxlate: disable=separator-in-key\n"
    "my key:x=escapes in keys\n"
    "# ryxlate: enable=separator-in-key\n"
    "latin=caf\xC3\xA9\n"
    "unicode=caf\xC3\xA9 \xF0\x9F\x98\x80\n"
    "controls=tab\\there\\nnext\fform\n"
    "continued=one two three\n"
    "backslash=C:\\\\dir\\\\\n"
    "empty=\n"
    "lead=\\  two\n";

// With no OUT argument the converted text goes to standard output, which allows an exact
// comparison first. The same text is then stored and read back, to show that the expected spelling
// also means the right values.
TEST(ConvertTest, CarriesEveryPartOfTheSyntaxOver) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("in.properties", kEverything);
  const ChildResult r =
      tool.Run({"convert", "--from", "java-properties", "in.properties"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kEverythingConverted);

  // The list is compared in order: "equals" has to appear once, at its first position, with its
  // last value. The entries "indented" and "lead" show that white space at the end and at the
  // start of a value is kept.
  const Pairs read = ReadBack(tree.WriteFile("res/App.properties", r.out));
  EXPECT_EQ(read, (Pairs{{"equals", "last one wins"},
                         {"colon", "two"},
                         {"space", "three"},
                         {"indented", "trailing space kept  "},
                         {"my key:x", "escapes in keys"},
                         {"latin", "caf\xC3\xA9"},
                         {"unicode", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
                         {"controls", "tab\there\nnext\fform"},
                         {"continued", "one two three"},
                         {"backslash", "C:\\dir\\"},
                         {"empty", ""},
                         {"lead", "  two"}}));
}

TEST(ConvertTest, WarnsOfWhatTheFormatCannotHoldAndWritesTheRest) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("in.properties",
                 "a\\=b=has equals\n"        // 1
                 "Title=first\n"             // 2
                 "title=second\n"            // 3
                 "bad\\uD800=key\n"          // 4
                 "half=x\\uDE00y\n"          // 5
                 "\\#hash=comment mark\n"    // 6
                 "nul=before\\u0000after\n"  // 7
                 "ok=fine\n");               // 8
  const ChildResult r = tool.Run({"convert", "--from", "java-properties",
                                  "in.properties", "out.properties"});
  EXPECT_EQ(r.exitCode, 1);
  // The whole of standard error is compared, so the six warnings must come in input order and
  // nothing else may be printed. Inserting a line into the input shifts the line numbers in these
  // texts.
  EXPECT_EQ(
      SplitLines(r.err),
      (Lines{
          "in.properties:1: warning: the key 'a=b' cannot be written in this "
          "format: it holds "
          "\"=\"; the entry is left out [key-not-writable]",
          "in.properties:3: warning: the key 'title' differs only in letter "
          "case from 'Title' "
          "(line 2), and keys of this format ignore case; the entry is left "
          "out "
          "[key-case-clash]",
          "in.properties:4: warning: the key 'bad\xEF\xBF\xBD' holds the lone "
          "surrogate U+D800, "
          "which UTF-8 cannot hold; the entry is left out [lone-surrogate]",
          "in.properties:5: warning: the value of 'half' holds the lone "
          "surrogate U+DE00, which "
          "UTF-8 cannot hold; it is written as U+FFFD [lone-surrogate]",
          "in.properties:6: warning: the key '#hash' cannot be written in this "
          "format: it starts "
          "with \"#\"; the entry is left out [key-not-writable]",
          "in.properties:7: warning: the value of 'nul' holds U+0000; it is "
          "cut there, as hosts "
          "would see it [value-holds-nul]",
      }));
  // A bad key drops the entry, but a bad value is repaired: the lone surrogate in "half" becomes
  // U+FFFD (EF BF BD in UTF-8), and "nul" ends before its U+0000.
  EXPECT_EQ(ReadBack(tree.Path("out.properties")),
            (Pairs{{"Title", "first"},
                   {"half", "x\xEF\xBF\xBDy"},
                   {"nul", "before"},
                   {"ok", "fine"}}));
}

TEST(ConvertTest, ReadsTheEncodingItIsToldAndWarnsOfALikelyMistake) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("utf8.properties", "k=caf\xC3\xA9\n");
  const ChildResult asUtf8 =
      tool.Run({"convert", "--from", "java-properties", "--encoding", "UTF-8",
                "utf8.properties"});
  EXPECT_EQ(asUtf8.exitCode, 0) << asUtf8.err;
  EXPECT_EQ(asUtf8.out, "k=caf\xC3\xA9\n");

  // The same bytes without --encoding are read as ISO-8859-1. That cannot fail, since each byte is
  // a character there, so the tool still writes its output and reports the likely mistake through
  // a warning and exit code 1.
  const ChildResult asLatin1 =
      tool.Run({"convert", "--from", "java-properties", "utf8.properties"});
  EXPECT_EQ(asLatin1.exitCode, 1);
  // The two bytes of "é" are taken for two characters: C3 is U+00C3 and A9 is U+00A9. In UTF-8
  // they come out as C3 83 and C2 A9.
  EXPECT_EQ(asLatin1.out, "k=caf\xC3\x83\xC2\xA9\n");
  EXPECT_NE(asLatin1.err.find("utf8.properties: warning: read as ISO-8859-1"),
            std::string::npos)
      << asLatin1.err;
  EXPECT_NE(asLatin1.err.find("[maybe-utf8]"), std::string::npos)
      << asLatin1.err;
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // IN is in.properties, OUT out.properties
  const char* message;            // part of standard error
};

TEST(ConvertTest, ErrorsExitTwoAndLeaveTheOutputAlone) {
  const FailureCase cases[] = {
      {"malformed escape",
       {"--from", "java-properties", "in.properties", "out.properties"},
       "in.properties:3: \"\\u\" is not followed by four hexadecimal digits; "
       "nothing written"},
      {"not UTF-8",
       {"--from", "java-properties", "--encoding", "UTF-8", "latin1.properties",
        "out.properties"},
       "latin1.properties:2: not UTF-8 text; nothing written"},
      {"missing input",
       {"--from", "java-properties", "missing.properties", "out.properties"},
       "cannot read missing.properties"},
      {"input is a directory",
       {"--from", "java-properties", "dir", "out.properties"},
       "cannot read dir"},
      {"unknown source format",
       {"--from", "xml", "in.properties", "out.properties"},
       "cannot convert from 'xml'"},
      {"no source format", {"in.properties", "out.properties"}, "needs --from"},
      {"unknown encoding",
       {"--from", "java-properties", "--encoding", "UTF-16", "in.properties",
        "out.properties"},
       "unknown encoding 'UTF-16'"},
      {"too many files",
       {"--from", "java-properties", "in.properties", "out.properties", "more"},
       "needs IN and at most one OUT"},
      {"output cannot be written",
       {"--from", "java-properties", "ok.properties", "dir"},
       "cannot write dir"},
  };
  // The tree is rebuilt for every case, so a file damaged or left behind by one case cannot affect
  // the next.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    ToolRunner tool(tree);
    // The third line is the malformed one, as "g" is no hexadecimal digit. Two good lines before
    // it show that the tool does not write a partial result before it meets the error.
    tree.WriteFile("in.properties", "a=1\nb=2\nc=\\u00g9\n");
    tree.WriteFile("latin1.properties", "a=1\nb=caf\xE9\n");
    tree.WriteFile("ok.properties", "a=1\n");
    tree.MakeDir("dir");
    tree.WriteFile("out.properties", "old=content\n");
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ChildResult r = tool.Run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(tree.Path("out.properties")), "old=content\n");
    // Lists the root after the failure, so that a temporary or half-written file would show up as
    // an extra name. "tool" is in the list although this body does not create it by name.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(tree.Root())) {
      left.push_back(e.path().filename().string());
    }
    // The order in which a directory iterator returns names is unspecified, so they are sorted
    // before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{
                        "dir", "in.properties", "latin1.properties",
                        "ok.properties", "out.properties", "tool"}));
  }
}

// The old file has a key, "stale", that the input lacks. A merge would keep it; a replacement must
// not.
TEST(ConvertTest, ReplacesAnExistingOutputWholeKeepingItsMode) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("in.properties", "k=new\n");
  const std::string out =
      tree.WriteFile("res/App.properties", "k=old\nstale=1\n");
  // A mode that a newly created file would not get under the common umask 022 (that would be
  // 0644), so the check below can tell a kept mode from a default one.
  std::filesystem::permissions(out, std::filesystem::perms(0640));
  const ChildResult r =
      tool.Run({"convert", "--from", "java-properties", "in.properties", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(out), "k=new\n");
  EXPECT_EQ(std::filesystem::status(out).permissions(),
            std::filesystem::perms(0640));
  // One entry in the directory means that no temporary file stayed beside the output.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Path("res")),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
