// SPDX-License-Identifier: Apache-2.0
// ryxlate export and import, as a process on real files in temporary trees:
// the files pass gettext's and libxml2's own checks, a round trip leaves
// every file byte for byte, edits made with gettext's tools reach the host,
// and what must be refused is refused with the tree untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using ryx::test::ChildResult;
using ryx::test::ExamplesDir;
using ryx::test::ReadFile;
using ryx::test::RunChild;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

using Snapshot =
    std::map<std::string, std::string>;  // path below the tree -> bytes

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Every file below `dir`, with its bytes.
Snapshot Take(const std::string& dir) {
  // Names are stored relative to `dir`, so snapshots of the same directory taken at two moments
  // can be compared with ==, and CopyTree can put the files under another root. Directories
  // themselves are not recorded, just the regular files in them.
  Snapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), dir).string()] =
          ReadFile(entry.path().string());
    }
  }
  return files;
}

// `to` is a path below the tree's root. Tests work on such a copy so that imports can rewrite
// files without touching the originals in the source tree.
void CopyTree(TempTree& tree, const std::string& from, const std::string& to) {
  for (const auto& [name, bytes] : Take(from))
    tree.WriteFile(to + "/" + name, bytes);
}

// Runs a program of gettext or libxml2 (found where Debian installs them) in
// the tree's root.
ChildResult RunIn(TempTree& tree, std::vector<std::string> argv) {
  // `argv` is taken by value, so the prefix does not show up in the caller's list. It must hold at
  // least the program's name, because its first element is changed without a check.
  argv[0] = "/usr/bin/" + argv[0];
  return RunChild(argv, {}, tree.Path("."));
}

std::string TestData() { return RYX_TEST_DATA_DIR; }

// Builds the deeply nested XLIFF input: 200000 opening and as many closing tags around one word,
// about 1.4 million bytes.
std::string Repeated(const std::string& part, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) all += part;
  return all;
}

// The examples, whose MyApp has bundles (es, fr, fr_CA) and English, German
// and Austrian dictionary files.
const std::vector<std::string> kExampleLocales = {"fr", "fr-CA", "es", "de",
                                                  "de-AT"};

// Exports the examples in the three formats and has outside tools judge the files first; the
// checks on single strings follow. That order separates a malformed file from one that is well
// formed but says the wrong thing.
TEST(ExportTest, FilesPassGettextAndXmlChecks) {
  TempTree tree;
  ToolRunner tool(tree);
  CopyTree(tree, ExamplesDir() + "/resources", "res");
  tree.MakeDir("out");
  std::vector<std::string> locales = kExampleLocales;
  locales.push_back("it");  // no file at all: nothing is translated yet
  for (const char* format : {"po", "xliff"}) {
    // "out" exists already, so -o names a directory here and the tool picks the file names,
    // MyApp_<locale> with .po or .xlf. One call exports all the locales. For the template below,
    // -o gives the file itself.
    std::vector<std::string> args = {"export", "--resources", "res", "--format",
                                     format,   "-o",          "out", "MyApp"};
    args.insert(args.end(), locales.begin(), locales.end());
    const ChildResult r = tool.Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  ASSERT_EQ(tool.Run({"export", "--resources", "res", "--format", "pot", "-o",
                      "out/MyApp.pot", "MyApp"})
                .exitCode,
            0);
  for (const std::string& locale : locales) {
    SCOPED_TRACE(locale);
    // The compiled catalogue goes to /dev/null because just the verdict matters. Standard error
    // has to be empty as well, since msgfmt can print warnings and still exit with 0.
    const ChildResult po = RunIn(tree, {"msgfmt", "--check", "-o", "/dev/null",
                                        "out/MyApp_" + locale + ".po"});
    EXPECT_EQ(po.exitCode, 0) << po.err;
    EXPECT_EQ(po.err, "");
    const ChildResult xml =
        RunIn(tree, {"xmllint", "--noout", "out/MyApp_" + locale + ".xlf"});
    EXPECT_EQ(xml.exitCode, 0) << xml.err;
  }
  EXPECT_EQ(
      RunIn(tree, {"msgfmt", "--check", "-o", "/dev/null", "out/MyApp.pot"})
          .exitCode,
      0);

  // The Austrian locale as a host sees it: its own file over the German ones.
  const std::string deAt = ReadFile(tree.Path("out/MyApp_de-AT.po"));
  // The request and the file name say de-AT, but the PO header uses gettext's spelling with an
  // underscore.
  EXPECT_TRUE(Contains(deAt, "\"Language: de_AT\\n\"")) << deAt;
  EXPECT_TRUE(Contains(deAt, "\"Content-Type: text/plain; charset=UTF-8\\n\""));
  EXPECT_TRUE(Contains(deAt, "\"X-Generator: ryxlate "));
  EXPECT_TRUE(Contains(
      deAt,
      "#: EN/MyApp.lang:5 DE-AT/MyApp.lang:5\n"
      "msgctxt \"Greeting\"\nmsgid \"Hello\"\nmsgstr \"Grüß Gott\"\n"));
  // The second place is in DE, not DE-AT: the Austrian file does not override this key, so the
  // text and its place come from the German file that lies below it.
  EXPECT_TRUE(
      Contains(deAt,
               "#. placeholders: %0 %1\n#: EN/MyApp.lang:7 DE/MyApp.lang:7\n"
               "msgctxt \"Welcome\"\n"));
  EXPECT_TRUE(
      Contains(deAt,
               "msgid \"MyApp has sorted your messages since 2009.\"\n"
               "msgstr \"MyApp ordnet Ihre Nachrichten seit 2009.\"\n"));
  // Dictionary buttons travel beside the keys; bundles have none.
  EXPECT_TRUE(Contains(deAt,
                       "msgctxt \"[button] Cancel\"\nmsgid \"Cancel\"\n"
                       "msgstr \"Abbrechen\"\n"));
  // The bundle's export must not contain the marker at all, which also guards against buttons
  // leaking in from the dictionary files of the same application.
  EXPECT_FALSE(Contains(ReadFile(tree.Path("out/MyApp_fr.po")), "[button]"));
  // The marker is part of the unit's id but not of its resname, so a button and a key with the
  // same name get different ids.
  EXPECT_TRUE(Contains(
      ReadFile(tree.Path("out/MyApp_de.xlf")),
      "<trans-unit id=\"[button] OK\" resname=\"OK\" restype=\"button\""));
  // A locale without a file is no error. It gives a complete list of messages with empty
  // translations, ready for a first translation.
  const std::string it = ReadFile(tree.Path("out/MyApp_it.po"));
  EXPECT_TRUE(
      Contains(it, "msgctxt \"Greeting\"\nmsgid \"Hello\"\nmsgstr \"\"\n"))
      << it;
  // A template belongs to no language, so no text of a translation may get into it.
  EXPECT_FALSE(Contains(ReadFile(tree.Path("out/MyApp.pot")), "Guten"));

  const std::string xlf = ReadFile(tree.Path("out/MyApp_fr-CA.xlf"));
  EXPECT_TRUE(Contains(xlf,
                       "<file source-language=\"en\" target-language=\"fr-CA\" "
                       "datatype=\"plaintext\" original=\"MyApp\">"))
      << xlf;
  EXPECT_TRUE(Contains(xlf, "<trans-unit id=\"Inbox\" resname=\"Inbox\""));
  EXPECT_TRUE(Contains(
      xlf,
      "<source>Inbox</source>\n"
      "        <target state=\"translated\">Boîte de réception</target>"));
  // The XLIFF counterpart of an empty msgstr: the unit is there, with an empty target whose state
  // says that the work is still to be done.
  EXPECT_TRUE(Contains(ReadFile(tree.Path("out/MyApp_it.xlf")),
                       "<source>Hello</source>\n        <target "
                       "state=\"needs-translation\" />"));
}

// Every refusal is checked for two things: exit code 2, and, where an output name is known, that
// no file of that name appears.
TEST(ExportTest, RefusesWhatItCannotWrite) {
  TempTree tree;
  ToolRunner tool(tree);
  // The file holds the escape \a, which is read as U+0007. XML 1.0 has no way to write that
  // character, not even as a character reference, while PO has its own \a escape.
  tree.WriteFile("res/App.properties", "Bell=ring \\a\nGreeting=Hello\n");
  tree.WriteFile("res/App_fr.properties", "Greeting=Bonjour\n");
  // XML cannot carry the bell; PO can.
  ChildResult r = tool.Run(
      {"export", "--resources", "res", "--format", "xliff", "App", "fr"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Contains(r.err, "U+0007")) << r.err;
  EXPECT_FALSE(fs::exists(tree.Path("App_fr.xlf")));
  r = tool.Run({"export", "--resources", "res", "--format", "po", "App", "fr"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(ReadFile(tree.Path("App_fr.po")), "msgid \"ring \\a\""))
      << r.err;

  // Nor can either carry a sequence of five bytes, which the library reads.
  tree.WriteFile("res/Wide.properties", "Greeting=Hello\n");
  // The lead byte F9 announces five bytes. Together they give 0x1611618, far past U+10FFFF, the
  // last code point that today's UTF-8 may encode.
  tree.WriteFile("res/Wide_fr.properties",
                 "Greeting=Bon\xF9\x98\x91\x98\x98jour\n");
  for (const char* format : {"po", "xliff"}) {
    SCOPED_TRACE(format);
    r = tool.Run({"export", "--resources", "res", "--format", format, "-o",
                  "wide", "Wide", "fr"});
    EXPECT_EQ(r.exitCode, 2);
    // The diagnostic names the key with its place in the reference and in the locale's file, so
    // the text can be found without searching.
    EXPECT_TRUE(Contains(r.err,
                         "key \"Greeting\" (Wide.properties:1, "
                         "Wide_fr.properties:1)"))
        << r.err;
    // The refusal must come before the output is created; not even an empty file or directory
    // called "wide" may remain.
    EXPECT_FALSE(fs::exists(tree.Path("wide")));
  }

  r = tool.Run(
      {"export", "--resources", "res", "--format", "po", "Nobody", "fr"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Contains(r.err, "no reference for Nobody")) << r.err;
  EXPECT_EQ(
      tool.Run({"export", "--resources", "res", "--format", "mo", "App", "fr"})
          .exitCode,
      2);
  // "pot" is a known format, but a template takes no locale, so the trailing "fr" makes the call
  // wrong.
  EXPECT_EQ(
      tool.Run({"export", "--resources", "res", "--format", "pot", "App", "fr"})
          .exitCode,
      2);
}

// Options may follow APP and the locales; none of them is taken for a
// locale.
TEST(ExportTest, OptionsAfterTheLocalesAreOptions) {
  // The locale is called "zz" and the options come last. If they were taken for locales, the
  // default names App_zz.po or App_-o.po would appear in the root; both are checked below.
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "Greeting=Hello\n");
  tree.WriteFile("res/App_zz.properties", "Greeting=Zz\n");
  const ChildResult r = tool.Run({"export", "--resources", "res", "App", "zz",
                                  "--format", "po", "-o", "x.po"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Contains(ReadFile(tree.Path("x.po")), "msgstr \"Zz\""));
  EXPECT_FALSE(fs::exists(tree.Path("App_zz.po")));
  EXPECT_FALSE(fs::exists(tree.Path("App_-o.po")));
}

// A tree in a git repository whose reference texts changed after the
// first commit: A's translation stayed (stale), B's was changed with it, C's
// reference stayed, D is new.
TEST(StaleTest, CheckReportsAndExportMarksTranslationsLeftBehind) {
  TempTree tree;
  ToolRunner tool(tree);
  // The name and address for the commits go in with -c on every call, so the test does not depend
  // on the git settings of the machine. They are put in front of the arguments together with "git"
  // itself, which RunIn then turns into a full path.
  const auto git = [&tree](std::vector<std::string> args) {
    args.insert(args.begin(), {"git", "-c", "user.name=Test", "-c",
                               "user.email=test@libryxlate.org"});
    const ChildResult r = RunIn(tree, args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  };
  git({"init", "-q", "."});
  tree.WriteFile("res/App.properties", "A=Hello\nB=Open {0}\nC=Save\n");
  tree.WriteFile("res/App_fr.properties",
                 "A=Bonjour\nB=Ouvrir {0}\nC=Enregistrer\n");
  git({"add", "."});
  git({"commit", "-q", "-m", "first"});
  // The second state holds one key of each kind. A: reference changed, translation not. B: both
  // changed. C: neither changed. D: in both files now but in neither before, so there is no older
  // text to compare with.
  tree.WriteFile("res/App.properties",
                 "A=Hello there\nB=Open {0} now\nC=Save\nD=New\n");
  tree.WriteFile("res/App_fr.properties",
                 "A=Bonjour\nB=Ouvrir {0} maintenant\nC=Enregistrer\nD=Neuf\n");
  // -a is enough here, because both files have been tracked since the first commit.
  git({"commit", "-q", "-a", "-m", "second"});

  // --strict lets a single warning decide the exit code. The output is compared as a whole, so B,
  // C and D must produce no line at all.
  ChildResult r = tool.Run(
      {"check", "--resources", "res", "--since", "HEAD~1", "--strict"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out,
            "res/App_fr.properties:1: warning: key 'A': the reference text "
            "changed since HEAD~1 (it was 'Hello') and the translation did "
            "not [stale-translation]\n");
  // Compared with the newest commit nothing has changed, so the same files pass.
  EXPECT_EQ(
      tool.Run({"check", "--resources", "res", "--since", "HEAD", "--strict"})
          .exitCode,
      0);

  r = tool.Run({"export", "--resources", "res", "--format", "po", "--since",
                "HEAD~1", "App", "fr"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string po = ReadFile(tree.Path("App_fr.po"));
  // The "#|" line carries the old reference text, so a translator's tool can show what has
  // changed, and msgid carries the new one.
  EXPECT_TRUE(Contains(po,
                       "#, fuzzy\n#| msgid \"Hello\"\nmsgctxt \"A\"\n"
                       "msgid \"Hello there\"\nmsgstr \"Bonjour\"\n"))
      << po;
  // None of the texts here contains "|", so counting that character counts the entries that carry
  // an old reference text: A alone.
  EXPECT_EQ(std::count(po.begin(), po.end(), '|'), 1) << po;
  const ChildResult fmt =
      RunIn(tree, {"msgfmt", "--check", "-o", "/dev/null", "App_fr.po"});
  EXPECT_EQ(fmt.exitCode, 0) << fmt.err;
  r = tool.Run({"export", "--resources", "res", "--format", "xliff", "--since",
                "HEAD~1", "App", "fr"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string xlf = ReadFile(tree.Path("App_fr.xlf"));
  // XLIFF has no fuzzy flag. The state of the target plays that part, with the old translation
  // kept as its text.
  EXPECT_TRUE(Contains(xlf,
                       "<trans-unit id=\"A\" resname=\"A\" "
                       "xml:space=\"preserve\">\n        <source>Hello "
                       "there</source>\n        <target "
                       "state=\"needs-review-translation\">Bonjour</target>"))
      << xlf;
  // The fuzzy entry is no translation to take back.
  for (const char* file : {"App_fr.po", "App_fr.xlf"}) {
    // Importing the marked files must leave the tree as it is. If the flag were ignored, the
    // outdated translation would come back as though it had just been confirmed.
    r = tool.Run({"import", "--resources", "res", "--format",
                  Contains(file, ".po") ? "po" : "xliff", "App", "fr", file});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out, "no text changed")) << r.out;
  }

  // Calls that are wrong in themselves: a revision git does not know, an option where the revision
  // should be, --since without a resource tree, and --since with a format that has no translations
  // to mark.
  struct Bad {
    std::vector<std::string> argv;
    const char* message;
  } bad[] = {
      {{"check", "--resources", "res", "--since", "nowhere"}, "nowhere"},
      {{"check", "--resources", "res", "--since", "--output=x"},
       "names no revision"},
      {{"check", "--since", "HEAD", "res/App.properties"}, "need --resources"},
      {{"export", "--resources", "res", "--format", "pot", "--since", "HEAD",
        "App"},
       "--since goes with po and xliff"},
  };
  for (const Bad& b : bad) {
    r = tool.Run(b.argv);
    EXPECT_EQ(r.exitCode, 2) << b.message;
    EXPECT_TRUE(Contains(r.err, b.message)) << r.err;
  }
  // The tool still runs inside the first tree, which is a repository, so this shows that the
  // repository is looked up from the resource directory and not from the working directory. The
  // temporary directory must itself lie outside any git work tree, as git searches upwards.
  TempTree elsewhere;
  elsewhere.WriteFile("res/App.properties", "A=Hello\n");
  r = tool.Run(
      {"check", "--resources", elsewhere.Path("res"), "--since", "HEAD"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(Contains(r.err, "not a git repository")) << r.err;
}

// XML reads a carriage return written as it is as a line end: the XLIFF
// writer gives it as a character reference, so that it comes back.
TEST(ExportTest, ACarriageReturnTravelsThroughXliff) {
  TempTree tree;
  ToolRunner tool(tree);
  // Both spellings are covered: A has a carriage return before a line feed, B has one on its own.
  // An XML parser would turn the first into a single line feed, and the second into a line feed
  // too, if they were written raw.
  tree.WriteFile("res/App.properties", "A=one\\r\\ntwo\nB=cr\\rend\n");
  const std::string fr = "A=un\\r\\ndeux\nB=cr\\rfin\n";
  tree.WriteFile("res/App_fr.properties", fr);
  ASSERT_EQ(tool.Run({"export", "--resources", "res", "--format", "xliff",
                      "App", "fr"})
                .exitCode,
            0);
  const std::string xlf = ReadFile(tree.Path("App_fr.xlf"));
  // Just the carriage return is written as a reference; the line feed after it stays a plain line
  // break, which XML hands on unchanged.
  EXPECT_TRUE(Contains(xlf, ">un&#13;\ndeux</target>")) << xlf;
  const ChildResult r = tool.Run({"import", "--resources", "res", "--format",
                                  "xliff", "App", "fr", "App_fr.xlf"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "no text changed")) << r.out;
  EXPECT_EQ(ReadFile(tree.Path("res/App_fr.properties")), fr);
}

// Exports every locale in both formats and imports each file unchanged.
void ExpectRoundTripsByteForByte(TempTree& tree, const ToolRunner& tool,
                                 const std::string& app,
                                 const std::vector<std::string>& locales) {
  // Taken once, before the first export, and compared after the last import, so a change made by
  // any locale in either format is seen. The whole of res/ is covered, other applications' files
  // included.
  const Snapshot before = Take(tree.Path("res"));
  for (const std::string& locale : locales) {
    for (const char* format : {"po", "xliff"}) {
      SCOPED_TRACE(locale + " " + format);
      // The name export chooses when no -o is given. The file lands in the tree's root, outside
      // res/, so it does not disturb the snapshot.
      const std::string file =
          app + "_" + locale + (std::string(format) == "po" ? ".po" : ".xlf");
      ChildResult r = tool.Run(
          {"export", "--resources", "res", "--format", format, app, locale});
      ASSERT_EQ(r.exitCode, 0) << r.err;
      r = tool.Run({"import", "--resources", "res", "--format", format, app,
                    locale, file});
      // In this helper an ASSERT returns to the calling test, not out of it. The remaining locales
      // and the final comparison are then skipped, but the caller goes on.
      ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
      EXPECT_TRUE(Contains(r.out, "no text changed")) << r.out;
    }
  }
  EXPECT_EQ(Take(tree.Path("res")), before);
}

TEST(RoundTripTest, EveryExampleFileStaysByteForByte) {
  TempTree tree;
  ToolRunner tool(tree);
  CopyTree(tree, ExamplesDir() + "/resources", "res");
  ExpectRoundTripsByteForByte(tree, tool, "MyApp", kExampleLocales);
}

TEST(RoundTripTest, RealWorldBundlesStayByteForByte) {
  // The viewer's own locale files (tests/data/pdfjs), the en-US one as the
  // default bundle.
  TempTree tree;
  // The two applications share one tree. The second round trip therefore also watches over the
  // Viewer files, since the snapshot takes in all of res/.
  ToolRunner tool(tree);
  const std::vector<std::string> locales = {"ach", "ar", "ja", "pl", "ru"};
  tree.WriteFile("res/Viewer.properties",
                 ReadFile(TestData() + "/pdfjs/en-US/viewer.properties"));
  for (const std::string& l : locales) {
    tree.WriteFile("res/Viewer_" + l + ".properties",
                   ReadFile(TestData() + "/pdfjs/" + l + "/viewer.properties"));
  }
  ExpectRoundTripsByteForByte(tree, tool, "Viewer", locales);
  // Tomcat's message bundles (tests/data/tomcat), with their Java-style
  // escapes read as this dialect reads them.
  for (const char* file :
       {"LocalStrings.properties", "LocalStrings_es.properties",
        "LocalStrings_fr.properties", "LocalStrings_ja.properties",
        "LocalStrings_zh_CN.properties"}) {
    tree.WriteFile(std::string("res/") + file,
                   ReadFile(TestData() + "/tomcat/" + file));
  }
  // The locale is asked for as "zh-CN", while the file on disk is spelled with "zh_CN"; the import
  // has to find that file and leave it alone.
  ExpectRoundTripsByteForByte(tree, tool, "LocalStrings",
                              {"es", "fr", "ja", "zh-CN"});
  // These PO files are the ones the first round trip left in the root, so this loop has to come
  // after it.
  for (const std::string& l : locales) {
    const ChildResult check = RunIn(
        tree, {"msgfmt", "--check", "-o", "/dev/null", "Viewer_" + l + ".po"});
    EXPECT_EQ(check.exitCode, 0) << l << ": " << check.err;
  }
}

// What convert, pseudo and import write passes the gate's file checks with
// --strict, on every real file of the tests: the Java-style files converted,
// pseudo-translations of their trees, and imports of translations that
// begin and end in white space (which the dialect writes with a backslash
// and an empty line).
TEST(OwnOutputTest, PassesTheStrictGateOnEveryRealFile) {
  TempTree tree;
  ToolRunner tool(tree);
  // One input file, the encoding it is to be read in, and the place for the converted result. The
  // encodings differ: the viewer's files are read as UTF-8, the others as ISO-8859-1.
  struct Source {
    std::string file;
    const char* encoding;
    std::string written;  // below res/
  };
  std::vector<Source> sources;
  for (const char* f :
       {"LocalStrings_fr.properties", "LocalStrings_ja.properties"})
    sources.push_back({"java-properties/" + std::string(f), "ISO-8859-1",
                       "http/" + std::string(f)});
  for (const char* f :
       {"LocalStrings.properties", "LocalStrings_es.properties",
        "LocalStrings_fr.properties", "LocalStrings_ja.properties",
        "LocalStrings_zh_CN.properties"})
    sources.push_back({"tomcat/" + std::string(f), "ISO-8859-1", f});
  sources.push_back(
      {"pdfjs/en-US/viewer.properties", "UTF-8", "Viewer.properties"});
  const std::vector<std::string> viewerLocales = {"ach", "ar", "ja", "pl",
                                                  "ru"};
  for (const std::string& l : viewerLocales)
    sources.push_back({"pdfjs/" + l + "/viewer.properties", "UTF-8",
                       "Viewer_" + l + ".properties"});
  // The files from java-properties share names with the Tomcat ones, LocalStrings_fr.properties
  // for example. A directory of their own keeps one from overwriting the other.
  tree.MakeDir("res/http");
  for (const Source& s : sources) {
    SCOPED_TRACE(s.file);
    // Exit code 0 is required, not just an output file: a conversion with warnings would end with
    // 1, so nothing may be lost from these files.
    const ChildResult r =
        tool.Run({"convert", "--from", "java-properties", "--encoding",
                  s.encoding, TestData() + "/" + s.file, "res/" + s.written});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  std::vector<std::string> written;
  for (const Source& s : sources) written.push_back("res/" + s.written);

  for (const char* app : {"LocalStrings", "Viewer"}) {
    // The pseudo-translation is written beside the reference, under the locale name "qps". It is
    // added to the list, so the final check covers it too.
    ASSERT_EQ(tool.Run({"pseudo", "--resources", "res", app}).exitCode, 0);
    written.push_back("res/" + std::string(app) + "_qps.properties");
  }

  struct Locale {
    const char* app;
    std::string locale;
  };
  std::vector<Locale> imports = {
      {"LocalStrings", "fr"}, {"LocalStrings", "ja"}, {"LocalStrings", "es"}};
  for (const std::string& l : viewerLocales) imports.push_back({"Viewer", l});
  for (const Locale& i : imports) {
    SCOPED_TRACE(std::string(i.app) + " " + i.locale);
    const std::string po = std::string(i.app) + "_" + i.locale + ".po";
    // Exports the converted file, not the original, so the edit below starts from the tool's own
    // output.
    ASSERT_EQ(tool.Run({"export", "--resources", "res", "--format", "po", i.app,
                        i.locale})
                  .exitCode,
              0);
    // The sed script puts a space before and after each line of a translation: "Salut" becomes "
    // Salut ". White space at both ends is the awkward case, since the dialect would drop it if it
    // were written plainly.
    const ChildResult edit =
        RunIn(tree, {"msgfilter", "-i", po, "-o", "edited.po", "sed", "-e",
                     "s/^\\(.*\\)$/ \\1 /"});
    ASSERT_EQ(edit.exitCode, 0) << edit.err;
    const ChildResult r = tool.Run({"import", "--resources", "res", "--format",
                                    "po", i.app, i.locale, "edited.po"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    ASSERT_TRUE(Contains(r.out, "changed")) << r.out;
    written.push_back("res/" + std::string(i.app) + "_" + i.locale +
                      ".properties");
  }
  std::vector<std::string> argv = {"check", "--strict"};
  argv.insert(argv.end(), written.begin(), written.end());
  // One call checks everything that was written: the conversions, the pseudo-translations and the
  // imports. The empty output shows that there is not even a finding too mild to change the exit
  // code.
  const ChildResult check = tool.Run(argv);
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_EQ(check.out, "");
  // The edits arrived: a translation that ends in white space keeps it.
  EXPECT_TRUE(
      Contains(ReadFile(tree.Path("res/Viewer_pl.properties")), " \\\n\n"));
}

// Follows edits the whole way: export, change with gettext's tools, import, and then a look at
// both the bytes on disk and what a request gets. French stands for a bundle, Austrian German for
// a dictionary file on top of another.
TEST(ImportTest, EditsMadeWithGettextsToolsReachTheHost) {
  TempTree tree;
  ToolRunner tool(tree);
  CopyTree(tree, ExamplesDir() + "/resources", "res");
  const std::string fr = ReadFile(tree.Path("res/MyApp_fr.properties"));
  for (const char* locale : {"fr", "de-AT"}) {
    ASSERT_EQ(tool.Run({"export", "--resources", "res", "--format", "po",
                        "MyApp", locale})
                  .exitCode,
              0);
  }
  // The pattern is tied to both ends of the line, so just a translation line that is exactly
  // "Bonjour" changes, not a text that merely contains the word.
  ChildResult r = RunIn(tree, {"msgfilter", "-i", "MyApp_fr.po", "-o", "fr.po",
                               "sed", "-e", "s/^Bonjour$/Salut/"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = RunIn(tree,
            {"msgfilter", "-i", "MyApp_de-AT.po", "-o", "at.po", "sed", "-e",
             "s/^Posteingang$/Eingangskorb/", "-e", "s/^Abbrechen$/Abbruch/"});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // Fuzzy entries are no translations yet.
  ASSERT_EQ(RunIn(tree, {"msgattrib", "--set-fuzzy", "-o", "fuzzy.po", "fr.po"})
                .exitCode,
            0);
  // The edit is in this file, but all its entries are flagged. The import succeeds and changes
  // nothing.
  r = tool.Run({"import", "--resources", "res", "--format", "po", "MyApp", "fr",
                "fuzzy.po"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(tree.Path("res/MyApp_fr.properties")), fr);
  // Removes the flags and nothing else. When the same texts are then accepted, it is clear that
  // the flag alone held them back.
  ASSERT_EQ(
      RunIn(tree, {"msgattrib", "--clear-fuzzy", "-o", "clear.po", "fuzzy.po"})
          .exitCode,
      0);
  r = tool.Run({"import", "--resources", "res", "--format", "po", "MyApp", "fr",
                "clear.po"});
  EXPECT_EQ(r.exitCode, 0) << r.err;

  // Only the changed line differs.
  std::string expected = fr;
  // 16 is the length of "Greeting=Bonjour" (8 + 1 + 7). If the example file no longer held that
  // text, find would return npos and replace would throw, so the test would fail loudly.
  expected.replace(expected.find("Greeting=Bonjour"), 16, "Greeting=Salut");
  EXPECT_EQ(ReadFile(tree.Path("res/MyApp_fr.properties")), expected);
  r = tool.Run(
      {"get", "--resources", "res", "MyApp", "fr", "Greeting", "Farewell"});
  EXPECT_EQ(r.out, "Greeting=Salut\nFarewell=Au revoir\n") << r.err;

  // The Austrian text was served from DE/MyApp.lang: the change goes into
  // the locale's own file and leaves the German one alone.
  const Snapshot before = Take(tree.Path("res"));
  r = tool.Run({"import", "--resources", "res", "--format", "po", "MyApp",
                "de-AT", "at.po"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(tree.Path("res/DE/MyApp.lang")),
            before.at("DE/MyApp.lang"));
  // The Austrian file had neither entry, so both are added after its old content, which must stay
  // as a prefix byte for byte. The key gets a Key and Value pair, the button a Button and Label
  // pair.
  EXPECT_EQ(
      ReadFile(tree.Path("res/DE-AT/MyApp.lang")),
      before.at("DE-AT/MyApp.lang") +
          "Key Inbox\nValue Eingangskorb\nButton Cancel\nLabel Abbruch\n");
  r = tool.Run(
      {"get", "--resources", "res", "MyApp", "de-AT", "Inbox", "Greeting"});
  EXPECT_EQ(r.out, "Inbox=Eingangskorb\nGreeting=Grüß Gott\n") << r.err;
  // Plain German still answers with the old word, so the change has not leaked into the file that
  // both locales read.
  r = tool.Run({"get", "--resources", "res", "MyApp", "de", "Inbox"});
  EXPECT_EQ(r.out, "Inbox=Posteingang\n");
  // The button is looked up through `dump`, which prints buttons with the marker in front of the
  // name.
  r = tool.Run({"dump", "--resources", "res", "MyApp", "de-AT"});
  EXPECT_TRUE(Contains(r.out, "[button] Cancel=Abbruch\n")) << r.out;
}

// A PO file for App written by hand, as a translator's tool might leave it.
std::string Po(const std::string& language, const std::string& messages,
               const std::string& app = "App") {
  return "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: " + app +
         "\\n\"\n\"Language: " + language +
         "\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + messages;
}

std::string Message(const std::string& key, const std::string& source,
                    const std::string& target) {
  // The texts are pasted in without escaping, so callers must pass them in PO spelling: a
  // backslash has to arrive as two. An empty source is allowed, because a message with a msgctxt
  // is not mistaken for the header even when its msgid is empty.
  return "msgctxt \"" + key + "\"\nmsgid \"" + source + "\"\nmsgstr \"" +
         target + "\"\n\n";
}

TEST(ImportTest, RewritesChangedBundleEntriesInPlaceAndAppendsNewOnes) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties",
                 "Greeting=Hello\nMulti=a b\nOther=x\nNew=new\nTodo=todo\n");
  // Written to be easy to damage: CRLF line ends, spaces around "=", an indented entry over two
  // lines, a value ended by a backslash and an empty line, and a comment at the end. Whatever is
  // not translated anew must come out unchanged.
  tree.WriteFile(
      "res/App_fr.properties",
      "# Kept as it is\r\nGreeting = Bonjour\r\n  Multi=a \\\r\n    b\r\n\r\n"
      "Other=x\\\r\n\r\n# last\r\n");
  tree.WriteFile("fr.po", Po("fr", Message("Greeting", "Hello", "Salut ") +
                                       Message("Multi", "a b", "a b") +
                                       Message("Other", "x", "#y\\\\") +
                                       Message("New", "new", " nouveau") +
                                       Message("Todo", "todo", "")));
  const ChildResult r = tool.Run(
      {"import", "--resources", "res", "--format", "po", "App", "fr", "fr.po"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(tree.Path("res/App_fr.properties")),
            "# Kept as it is\r\nGreeting = Salut \\\r\n\r\n  Multi=a \\\r\n    "
            "b\r\n\r\n"
            "Other=#y\\\\\r\n\r\n# last\r\nNew=\\ nouveau\r\n");
  // Reads the values back, since the spelling above matters just as far as it yields the
  // translator's texts, spaces and backslash included.
  const ChildResult get = tool.Run({"get", "--resources", "res", "App", "fr",
                                    "Greeting", "Other", "New", "Multi"});
  EXPECT_EQ(get.out, "Greeting=Salut \nOther=#y\\\nNew= nouveau\nMulti=a b\n");

  // A new locale of a bundle application gets its own complete file.
  tree.WriteFile("be.po", Po("fr_BE", Message("Greeting", "Hello", "Bonjour") +
                                          Message("Todo", "todo", "")));
  // The file's header says fr_BE and the command says fr-BE; the two spellings are accepted as the
  // same locale.
  ASSERT_EQ(tool.Run({"import", "--resources", "res", "--format", "po", "App",
                      "fr-BE", "be.po"})
                .exitCode,
            0);
  EXPECT_EQ(ReadFile(tree.Path("res/App_fr_BE.properties")),
            "Greeting=Bonjour\n");
}

// An import writes the file the named request reads, whatever other file
// has a locale that looks alike; the host asking that request then gets the
// imported text.
TEST(ImportTest, WritesTheFileTheRequestReads) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "Which=App\n");
  tree.WriteFile("res/App_fil_PH.properties", "Which=fil_PH\n");
  tree.WriteFile("res/App_fr_CA.properties", "Which=fr_CA\n");
  // Each dictionary file gives its own directory's name as the value, so the files can be told
  // apart by their content.
  for (const char* directory : {"EN", "FR", "ZH", "ZH-TW"}) {
    tree.WriteFile(std::string("res/") + directory + "/Dict.lang",
                   std::string("Name ") + directory + "\n\nKey Which\nValue " +
                       directory + "\n");
  }
  // `written` is the file that must receive the text for the given spelling of the locale.
  // `untouched` lists files that look like candidates for it and must keep their bytes.
  struct Case {
    const char* app;
    const char* locale;
    const char* written;  // below res/
    std::vector<const char*> untouched;
  };
  for (const Case& c : std::vector<Case>{
           // "fil_PH" has no "-" spelling: fil-PH gets a file of its own.
           {"App",
            "fil-PH",
            "App_fil-PH.properties",
            {"App_fil_PH.properties"}},
           {"App", "FR-ca", "App_fr_CA.properties", {}},
           {"App", "fr-BE", "App_fr_BE.properties", {}},
           // The dictionary side reads the directories of the library's split.
           {"Dict", "zh-Hant-TW", "ZH-TW/Dict.lang", {"ZH/Dict.lang"}},
           {"Dict", "zh_Hant_TW", "ZH/Dict.lang", {"ZH-TW/Dict.lang"}},
           {"Dict", "fr-CAN", "FR/Dict.lang", {}}}) {
    SCOPED_TRACE(std::string(c.app) + " " + c.locale);
    // Taken again for each case, because all cases share one tree: the ZH-TW file written by
    // "zh-Hant-TW" is, with that new content, the untouched file of the next case.
    std::map<std::string, std::string> before;
    for (const char* file : c.untouched)
      before[file] = ReadFile(tree.Path(std::string("res/") + file));
    // The text contains the locale as it was spelled, so an import from an earlier case cannot
    // pass for this one.
    const std::string text = std::string("imported ") + c.locale;
    tree.WriteFile("in.po", Po(c.locale, Message("Which", "x", text), c.app));
    const ChildResult r = tool.Run({"import", "--resources", "res", "--format",
                                    "po", c.app, c.locale, "in.po"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(ReadFile(tree.Path(std::string("res/") + c.written)).find(text),
              std::string::npos);
    for (const auto& [file, content] : before)
      EXPECT_EQ(ReadFile(tree.Path("res/" + file)), content) << file;
    // Asks with the same spelling as the import. This closes the circle: the file that was written
    // is the one this request reads, whichever path that is.
    EXPECT_EQ(
        tool.Run({"get", "--resources", "res", c.app, c.locale, "Which"}).out,
        "Which=" + text + "\n");
  }
}

TEST(ImportTest, WritesDictionaryTextsInTheFilesCharacterSet) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/EN/App.lang",
                 "Charset UTF-8\n\nKey Greeting\nValue Hello\n"
                 "Key About\nValue Since 2009.\nKey Size\nValue Size\n");
  // The file is in ISO-8859-1, where FC is "ü" and DF is "ß". The literals are split before "e"
  // because it is a hexadecimal digit: "\xDFe" would be read as one escape.
  const std::string de =
      "Long Name Deutsch\nCharset ISO-8859-1\n\n# Gr\xFC\xDF"
      "e\nKey Greeting\nValue Gr\xFC\xDF Gott\n"
      "Key About\n; between key and value\nValue Seit\n& 2009.\n";
  tree.WriteFile("res/DE/App.lang", de);
  tree.WriteFile(
      "de.xlf",
      "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\"><file "
      "source-language=\"en\" "
      "target-language=\"de\" datatype=\"plaintext\" original=\"App\"><body>\n"
      "<trans-unit id=\"Greeting\"><source>Hello</source>"
      "<target state=\"translated\">Grüß Gott</target></trans-unit>\n"
      "<trans-unit id=\"About\"><source>Since 2009.</source>"
      "<target state=\"translated\">  Seit 2010.</target></trans-unit>\n"
      "<trans-unit id=\"Size\"><source>Size</source>"
      "<target state=\"final\">Größe</target></trans-unit>\n"
      "<trans-unit id=\"Todo\"><source>Todo</source>"
      "<target state=\"needs-translation\"/></trans-unit>\n"
      "</body></file></xliff>\n");
  ChildResult r = tool.Run({"import", "--resources", "res", "--format", "xliff",
                            "App", "de", "de.xlf"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(tree.Path("res/DE/App.lang")),
            "Long Name Deutsch\nCharset ISO-8859-1\n\n# Gr\xFC\xDF"
            "e\nKey Greeting\nValue Gr\xFC\xDF Gott\n"
            "Key About\n; between key and value\nValue\n&  Seit 2010.\n"
            "Key Size\nValue Gr\xF6\xDF"
            "e\n");

  // A new country of the language: its own directory and file, in the
  // character set of the files below it, read over them.
  tree.WriteFile("ch.po", Po("de_CH", Message("Size", "Size", "Grösse")));
  r = tool.Run({"import", "--resources", "res", "--format", "po", "App",
                "de-CH", "ch.po"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  // The new file states its character set in a first line, taken from the German file, and "ö" is
  // written as F6 to match.
  EXPECT_EQ(ReadFile(tree.Path("res/DE-CH/App.lang")),
            "Charset ISO-8859-1\n\nKey Size\nValue Gr\xF6sse\n");

  // A text the character set cannot hold is refused, and nothing is written.
  const Snapshot before = Take(tree.Path("res"));
  // ISO-8859-1 has no euro sign. The tool neither replaces it with another character nor changes
  // the file's character set: it reports the text and exits with 1.
  tree.WriteFile("euro.po", Po("de", Message("Size", "Size", "5 €")));
  r = tool.Run({"import", "--resources", "res", "--format", "po", "App", "de",
                "euro.po"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.out, "cannot be written in ISO-8859-1")) << r.out;
  EXPECT_EQ(Take(tree.Path("res")), before);
}

// Walks one file through four imports: refused, forced, refused for a named insert function, and
// accepted with a warning when that function is not known. Each step starts from the file as the
// last one left it.
TEST(ImportTest, RefusesATypedMismatchAndLeavesTheFileUntouched) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties",
                 "Files=%s:1 has %d:2 files\nWelcome=Welcome, %0! You have %1 "
                 "messages.\n");
  const std::string fr =
      "Files=%s:1 a %d:2 fichiers\nWelcome=Bienvenue, %0! %1 messages.\n";
  const std::string path = tree.WriteFile("res/App_fr.properties", fr);
  // In Files the two directives swap their types: argument 1 is a text in the reference, but
  // "%d:1" would read it as an integer. Welcome has lost %1, which is reported as a missing
  // placeholder.
  tree.WriteFile("fr.po",
                 Po("fr", Message("Files", "", "%d:1 fichiers sur %s:2") +
                              Message("Welcome", "", "Bienvenue, %0 !")));
  ChildResult r = tool.Run(
      {"import", "--resources", "res", "--format", "po", "App", "fr", "fr.po"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.out, "[typed-mismatch]") || Contains(r.out, "error:"))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "[placeholder-missing]")) << r.out;
  EXPECT_TRUE(Contains(r.err, "--force writes texts")) << r.err;
  EXPECT_EQ(ReadFile(path), fr);
  // The two bundles and nothing else: a refused import must also clear away anything it had
  // prepared.
  EXPECT_EQ(Take(tree.Path("res")).size(), 2u);  // no temporary file left

  r = tool.Run({"import", "--resources", "res", "--format", "po", "--force",
                "App", "fr", "fr.po"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(ReadFile(path),
            "Files=%d:1 fichiers sur %s:2\nWelcome=Bienvenue, %0 !\n");

  // Right for insert-variable-va only: refused when the host uses
  // insert-variable, a warning when the form is not known.
  tree.WriteFile("va.po",
                 Po("fr", Message("Files", "", "%d:2 fichiers sur %s:1")));
  const std::string forced = ReadFile(path);
  // In this translation each argument keeps its type (2 is the integer, 1 the text) and only their
  // order differs from the reference. With insert-variable named, that is still an error, and the
  // file must stay as the forced import left it.
  r = tool.Run({"import", "--resources", "res", "--format", "po",
                "--typed-form", "insert-variable", "App", "fr", "va.po"});
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(ReadFile(path), forced);
  // The same file without --typed-form: the tool cannot tell which function the host uses, so it
  // warns and writes the text.
  r = tool.Run(
      {"import", "--resources", "res", "--format", "po", "App", "fr", "va.po"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "[typed-form-unknown]")) << r.out;
  EXPECT_EQ(ReadFile(path),
            "Files=%d:2 fichiers sur %s:1\nWelcome=Bienvenue, %0 !\n");
}

// The template checks compare with the reference the translator was shown:
// --reference names it, as for export. The default reference here is
// positional ("%0"), the German one typed ("%d").
TEST(ImportTest, ChecksTextsAgainstTheReferenceItIsGiven) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "Count=%0 files\n");
  tree.WriteFile("res/App_de.properties", "Count=%d Dateien\n");
  const std::string swiss = "Count=%d Dateien\n";
  const std::string path = tree.WriteFile("res/App_de_CH.properties", swiss);
  // `exitCode` decides more than the process's result here: the expected content of the file is
  // derived from it, so a case with 0 must end with the new text and any other with the old one.
  struct Case {
    const char* reference;  // null: none given
    const char* text;
    int exitCode;
    const char* output;  // part of the findings or the diagnostic
  } cases[] = {
      // Against "%0 files" the typed text only misses a placeholder.
      {nullptr, "%s Dateien", 0, "[placeholder-missing]"},
      // Against "%d Dateien" it reads the integer as a text.
      {"de", "%s Dateien", 1, "the reference passes an integer"},
      {"de", "%n Dateien", 1, "is printed as it stands"},
      {"de", "%d Dateien insgesamt", 0, "1 text(s) changed"},
      {"fr", "%d Dateien", 2, "no file of App for the reference locale 'fr'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        std::string(c.reference != nullptr ? c.reference : "(default)") + " " +
        c.text);
    // Put back before every case, because a successful import has rewritten the file.
    tree.WriteFile("res/App_de_CH.properties", swiss);
    tree.WriteFile("de_CH.po",
                   Po("de_CH", Message("Count", "%0 files", c.text)));
    std::vector<std::string> argv = {"import", "--resources", "res", "--format",
                                     "po"};
    // The option is left out altogether when there is no reference to name, so the default choice
    // of the tool is what gets tested.
    if (c.reference != nullptr)
      argv.insert(argv.end(), {"--reference", c.reference});
    argv.insert(argv.end(), {"App", "de_CH", "de_CH.po"});
    const ChildResult r = tool.Run(argv);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    // Findings on texts go to standard output and diagnostics about the call to standard error;
    // the table covers both kinds, so the two are searched together.
    EXPECT_TRUE(Contains(r.out + r.err, c.output)) << r.out << r.err;
    EXPECT_EQ(ReadFile(path),
              c.exitCode == 0 ? std::string("Count=") + c.text + "\n" : swiss);
  }
}

// A "# ryxlate: typed-form=" comment says which insert function a typed text
// is for, as it does for check: before the entry in the locale's file, else
// before the reference's entry; --typed-form overrides both. The translation
// here is right for insert-variable-va only.
TEST(ImportTest, ReadsTheTypedFormFromTheFilesComments) {
  TempTree tree;
  ToolRunner tool(tree);
  const std::string va = "# ryxlate: typed-form=insert-variable-va\n";
  const std::string plain = "# ryxlate: typed-form=insert-variable\n";
  // The last two cases settle the order of precedence: the locale's comment wins over the
  // reference's, and the option wins over a comment.
  struct Case {
    std::string referenceComment;
    std::string localeComment;
    const char* option;  // --typed-form, or null
    int exitCode;
  } cases[] = {
      {"", va, nullptr, 0},
      {"", plain, nullptr, 1},
      {plain, "", nullptr, 1},
      {va, "", nullptr, 0},
      {va, plain, nullptr, 1},  // the locale's own comment first
      {"", plain, "insert-variable-va", 0},
  };
  // Written once, outside the loop, since an import reads the PO file and does not change it.
  tree.WriteFile("fr.po",
                 Po("fr", Message("Files", "", "%d:2 fichiers sur %s:1")));
  for (const Case& c : cases) {
    SCOPED_TRACE("reference '" + c.referenceComment + "' locale '" +
                 c.localeComment + "' " +
                 (c.option != nullptr ? c.option : ""));
    tree.WriteFile("res/App.properties",
                   c.referenceComment + "Files=%s:1 has %d:2 files\n");
    const std::string fr = c.localeComment + "Files=%s:1 a %d:2 fichiers\n";
    const std::string path = tree.WriteFile("res/App_fr.properties", fr);
    std::vector<std::string> argv = {"import", "--resources", "res", "--format",
                                     "po"};
    if (c.option != nullptr)
      argv.insert(argv.end(), {"--typed-form", c.option});
    argv.insert(argv.end(), {"App", "fr", "fr.po"});
    const ChildResult r = tool.Run(argv);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    // The form is known in all of these cases, from a comment or from the option, so the warning
    // about an unknown form would mean that the source was not read.
    EXPECT_FALSE(Contains(r.out, "[typed-form-unknown]")) << r.out;
    // After a successful import the comment still stands before the entry. Losing it would make
    // the next import or check judge the text by another rule.
    EXPECT_EQ(ReadFile(path),
              c.exitCode == 0
                  ? c.localeComment + "Files=%d:2 fichiers sur %s:1\n"
                  : fr);
  }
}

// What translators' tools write, imported into App_fr.properties
// ("A=Bonjour", "B=Ouvrir {0}") against App.properties ("A=Hello",
// "B=Open {0}", "C=Save"): inline XLIFF content carried as text where its
// meaning is plain and refused with key and line where not, the states that
// mean "no translation yet", PO files in other character sets, fuzzy
// entries, CRLF line ends, missing headers and missing keys.
TEST(ImportTest, CarriesWhatTranslatorsToolsWriteOrRefusesIt) {
  const auto xliff = [](const std::string& units,
                        const std::string& version = "1.2") {
    return "<?xml version=\"1.0\"?>\n<xliff version=\"" + version +
           "\" xmlns=\"urn:oasis:names:tc:xliff:document:" + version +
           "\">\n<file original=\"App\" source-language=\"en\" "
           "target-language=\"fr\" datatype=\"plaintext\"><body>\n" +
           units + "\n</body></file></xliff>\n";
  };
  // Builds one unit on a single line. `target` is inserted as XML, not as text, so a case can put
  // inline elements, entities or a CDATA section into it. Keys are compared exactly here, so "a"
  // and "D" get the source "x".
  const auto unit = [](const std::string& key, const std::string& target,
                       const std::string& attributes = "state=\"translated\"",
                       const std::string& unitAttributes = "") {
    // The source as export wrote it: the reference's text.
    const std::string source = key == "A"   ? "Hello"
                               : key == "B" ? "Open {0}"
                               : key == "C" ? "Save"
                                            : "x";
    return "<trans-unit id=\"" + key + "\" resname=\"" + key + "\"" +
           unitAttributes + "><source>" + source + "</source><target " +
           attributes + ">" + target + "</target></trans-unit>";
  };
  // The locale's file before each import, and also what must still be there after a refusal or an
  // import that finds nothing to change.
  const std::string fr = "A=Bonjour\nB=Ouvrir {0}\n";
  struct Case {
    // Serves both as the label in a failure report and as the name of the file in the tree, so it
    // also turns up in the expected diagnostics.
    const char* name;
    const char* format;
    std::string content;
    // 0 means the file was taken, even with warnings or with no change. 1 means it was read but
    // its texts contradict each other, as in twice.xlf. 2 means that it could not be read or its
    // content not be carried over.
    int exitCode;
    // The whole file, so a case also shows that the entries it does not name stay as they are. In
    // x.xlf, for example, the good unit B must not be written when unit A is refused.
    std::string written;  // the locale's file afterwards
    const char* output;   // part of what the tool says
  } cases[] = {
      {"g.xlf", "xliff", xliff(unit("A", "Salut <g id=\"1\">gras</g> fin")), 0,
       "A=Salut gras fin\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"starts-with-g.xlf", "xliff", xliff(unit("A", "<g id=\"1\">Salut</g>")),
       0, "A=Salut\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"ph.xlf", "xliff", xliff(unit("B", "Ouvre <ph id=\"1\">{0}</ph> ici")),
       0, "A=Bonjour\nB=Ouvre {0} ici\n", "1 text(s) changed"},
      {"bpt-ept.xlf", "xliff",
       xliff(unit("A",
                  "<bpt id=\"1\">&lt;b&gt;</bpt>Salut<ept "
                  "id=\"1\">&lt;/b&gt;</ept> <it pos=\"open\">[</it>")),
       0, "A=<b>Salut</b> [\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"mrk.xlf", "xliff",
       xliff(unit("A", "<mrk mtype=\"seg\" mid=\"1\">Salut</mrk>")), 0,
       "A=Salut\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"comment.xlf", "xliff", xliff(unit("A", "Sa<!-- note -->lut")), 0,
       "A=Salut\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"cdata.xlf", "xliff", xliff(unit("A", "<![CDATA[a < b]]> & c")), 0,
       "A=a < b & c\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"x.xlf", "xliff",
       xliff(unit("B", "Ouvrir {0}") + "\n" + unit("A", "A<x id=\"1\"/>B")), 2,
       fr, "x.xlf:5: the <target> of \"A\" holds <x>"},
      {"bx.xlf", "xliff", xliff(unit("A", "<bx id=\"1\"/>Salut")), 2, fr,
       "holds <bx>"},
      {"sub.xlf", "xliff",
       xliff(unit("A", "<ph id=\"1\">&lt;a title=\"<sub>x</sub>\"&gt;</ph>")),
       2, fr, "holds <sub>"},
      // Tools group units, and groups nest.
      {"group.xlf", "xliff",
       xliff("<group id=\"g\">" + unit("A", "Salut") +
             "<group id=\"h\"><group>" + unit("C", "Enregistrer") +
             "</group></group></group>" + unit("B", "Ouvre {0}")),
       0, "A=Salut\nB=Ouvre {0}\nC=Enregistrer\n",
       "2 text(s) changed, 1 added"},
      // As deep as a file goes, without running out of stack.
      {"deep-g.xlf", "xliff",
       xliff(unit(
           "A", Repeated("<g>", 200000) + "Salut" + Repeated("</g>", 200000))),
       0, "A=Salut\nB=Ouvrir {0}\n", "1 text(s) changed"},
      // One key twice (letter case aside): the same text is taken once,
      // two texts leave no way to tell which is meant.
      {"twice-same.xlf", "xliff",
       xliff(unit("A", "Salut") + "\n" + unit("a", "Salut")), 0,
       "A=Salut\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"twice.xlf", "xliff",
       xliff(unit("A", "Salut") + "\n" + unit("a", "Coucou")), 1, fr,
       "twice.xlf:5: error: key 'a' is translated twice, differently: here "
       "and at line 4 ('A')"},
      {"needs-translation.xlf", "xliff",
       xliff(unit("A", "Hello", "state=\"needs-translation\"")), 0, fr,
       "no text changed"},
      {"needs-review.xlf", "xliff",
       xliff(unit("A", "Salut", "state=\"needs-review-translation\"")), 0, fr,
       "no text changed"},
      {"approved-no.xlf", "xliff",
       xliff(unit("A", "Salut", "", " approved=\"no\"")), 0, fr,
       "no text changed"},
      // Empty, and said to be the translation: written, as check would
      // report it.
      {"empty.xlf", "xliff", xliff(unit("A", "")), 0, "A=\nB=Ouvrir {0}\n",
       "empty.xlf:4: warning: key 'A': the translation is empty: the host "
       "shows no text [empty-value]"},
      {"approved-yes.xlf", "xliff",
       xliff(unit("A", "Salut", "", " approved=\"yes\"")), 0,
       "A=Salut\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"xliff-1.1.xlf", "xliff", xliff(unit("A", "Salut"), "1.1"), 0,
       "A=Salut\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"crlf.xlf", "xliff",
       "<?xml version=\"1.0\"?>\r\n<xliff version=\"1.2\"><file "
       "original=\"App\" target-language=\"fr\"><body>\r\n" +
           unit("A", "Salut\r\nà tous") + "\r\n</body></file></xliff>\r\n",
       0, "A=Salut\\nà tous\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"latin1.po", "po",
       "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: App\\n\"\n\"Language: "
       "fr\\n\"\n\"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n\n" +
           Message("A", "Hello", "Bonjour \xE9t\xE9"),
       0, "A=Bonjour été\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"eucjp.po", "po",
       "msgid \"\"\nmsgstr \"\"\n\"Language: fr\\n\"\n\"Content-Type: "
       "text/plain; charset=EUC-JP\\n\"\n\n" +
           Message("A", "Hello", "\xA4\xB3\xA4\xF3"),
       0, "A=こん\nB=Ouvrir {0}\n", "1 text(s) changed"},
      {"bad-utf8.po", "po",
       Po("fr", Message("A", "Hello", "Bonjour \xE9t\xE9")), 2, fr,
       "bad-utf8.po:9: invalid multibyte sequence"},
      {"charset-placeholder.po", "po",
       "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; "
       "charset=CHARSET\\n\"\n\n" +
           Message("A", "Hello", "Bonjour \xE9t\xE9"),
       2, fr, "is not valid in the file's character set UTF-8"},
      // A character set iconv does not know: ASCII is ASCII in all of them.
      {"unknown-charset.po", "po",
       "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; "
       "charset=X-NO-SUCH-SET\\n\"\n\n" +
           Message("A", "Hello", "Salut"),
       0, "A=Salut\nB=Ouvrir {0}\n",
       "unknown-charset.po: Charset \"X-NO-SUCH-SET\" is not a portable "
       "encoding name. Message conversion"},
      {"unknown-charset-8bit.po", "po",
       "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; "
       "charset=X-NO-SUCH-SET\\n\"\n\n" +
           Message("A", "Hello", "Salut") + "\n" +
           Message("B", "Open {0}", "\xE9t\xE9 {0}"),
       2, fr,
       "unknown-charset-8bit.po:11: unknown character set conversion from "
       "X-NO-SUCH-SET"},
      // Lines are counted right where white space leads a keyword.
      {"spaced.po", "po",
       Po("fr",
          "msgctxt \"A\"\n  msgid \"Hello\"\nmsgstr \"Salut\"\n\n"
          "msgctxt \"B\"\nmsgid\t\"Open {0}\"\nmsgstr \"Ouvre\"\n"),
       0, "A=Salut\nB=Ouvre\n", "spaced.po:12: warning: key 'B'"},
      // Sequences of five bytes (past U+10FFFF) are no UTF-8 to gettext,
      // XML or the peers, even in a file that names no character set.
      {"five-bytes.po", "po",
       "msgctxt \"A\"\nmsgid \"Hello\"\nmsgstr "
       "\"Bon\xF9\x98\x91\x98\x98jour\"\n",
       2, fr, "five-bytes.po:2: the text"},
      {"five-bytes.xlf", "xliff",
       xliff(unit("A", "Bon\xF9\x98\x91\x98\x98jour")), 2, fr,
       "five-bytes.xlf:4: the <target> of \"A\" is not UTF-8"},
      // Made for a reference text that has changed since.
      {"old-source.po", "po", Po("fr", Message("A", "Hi", "Salut")), 0,
       "A=Salut\nB=Ouvrir {0}\n",
       "old-source.po:8: warning: key 'A': the translation was made for the "
       "reference text 'Hi', which is now 'Hello'"},
      {"fuzzy.po", "po",
       Po("fr", "#, fuzzy\n" + Message("A", "Hello", "Salut")), 0, fr,
       "no text changed"},
      {"crlf.po", "po",
       "msgctxt \"A\"\r\nmsgid \"Hello\"\r\nmsgstr \"Salut\"\r\n", 0,
       "A=Salut\nB=Ouvrir {0}\n", "1 text(s) changed"},
      // No msgctxt: the key from a place that names it, from the place of
      // its reference entry, or from the reference text.
      {"places.po", "po",
       "#: C\nmsgid \"Save\"\nmsgstr \"Enregistrer\"\n\n"
       "#: App.properties:1\nmsgid \"Hello\"\nmsgstr \"Salut\"\n\n"
       "msgid \"Open {0}\"\nmsgstr \"Ouvre {0}\"\n",
       0, "A=Salut\nB=Ouvre {0}\nC=Enregistrer\n",
       "2 text(s) changed, 1 added"},
      {"converted-unknown.xlf", "xliff",
       xliff("<trans-unit id=\"7\"><source>Gone</source><target>Parti</target>"
             "<context-group purpose=\"location\"><context "
             "context-type=\"sourcefile\">App.properties</context><context "
             "context-type=\"linenumber\">9</context></context-group>"
             "</trans-unit>"),
       2, fr,
       "converted-unknown.xlf:4: the unit \"7\" has no resname, and neither "
       "its "
       "places nor its text match a key"},
      {"new-key.xlf", "xliff", xliff(unit("D", "Nouveau")), 0,
       fr + "D=Nouveau\n",
       "new-key.xlf:4: note: key 'D' is not in the reference; it is added"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each case, because many of them change the French file and all of them start
    // from the same one.
    TempTree tree;
    ToolRunner tool(tree);
    tree.WriteFile("res/App.properties", "A=Hello\nB=Open {0}\nC=Save\n");
    tree.WriteFile("res/App_fr.properties", fr);
    tree.WriteFile(c.name, c.content);
    const ChildResult r = tool.Run({"import", "--resources", "res", "--format",
                                    c.format, "App", "fr", c.name});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    EXPECT_TRUE(Contains(r.out + r.err, c.output)) << r.out << r.err;
    // --force lets only texts that fail the template checks by.
    EXPECT_FALSE(Contains(r.err, "--force")) << r.err;
    // Checked for refusals as well: an exit code other than 0 has to go with an untouched file.
    EXPECT_EQ(ReadFile(tree.Path("res/App_fr.properties")), c.written);
  }
}

// All the cases share one tree. That works because none of them may write below res/, and the
// comparison after each import would show the first one that did.
TEST(ImportTest, FormatErrorsExitTwoAndWriteNothing) {
  TempTree tree;
  ToolRunner tool(tree);
  tree.WriteFile("res/App.properties", "Greeting=Hello\n");
  tree.WriteFile("res/App_fr.properties", "Greeting=Bonjour\n");
  const std::string xliff =
      "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\">"
      "<file target-language=\"fr\" original=\"App\"><body>";
  // The cases fall into two groups: files that cannot be parsed or lack something needed, and
  // sound files that belong to another application or locale than the command names. Both end with
  // exit code 2.
  struct Case {
    const char* name;
    const char* format;
    std::string content;
    const char* message;  // part of the diagnostic
  } cases[] = {
      {"broken.po", "po",
       Po("fr", "msgctxt \"Greeting\"\nmsgid \"Hello\nmsgstr \"Salut\"\n"),
       "broken.po:"},
      {"nokey.po", "po", Po("fr", "msgid \"Nowhere\"\nmsgstr \"Nulle part\"\n"),
       "nokey.po:7: the message \"Nowhere\" has no msgctxt"},
      {"domains.po", "po",
       Po("fr", Message("Greeting", "Hello", "Salut") + "domain \"other\"\n" +
                    Message("Greeting", "Hello", "Yo")),
       "holds messages of the domains \"messages\" and \"other\""},
      {"otherapp.po", "po",
       Po("fr", Message("Greeting", "Hello", "Salut"), "Other"),
       "the application 'Other'"},
      {"otherlocale.po", "po", Po("de", Message("Greeting", "Hello", "Hallo")),
       "the locale 'de'"},
      {"broken.xlf", "xliff",
       xliff + "<trans-unit id=\"Greeting\"><source>Hello</source>\n"
               "</body></file></xliff>\n",
       "broken.xlf:3: not well-formed XML"},
      {"old.xlf", "xliff", "<xliff version=\"1.0\"><file/></xliff>",
       "not an XLIFF 1.1 or 1.2"},
      {"nosource.xlf", "xliff",
       xliff + "<trans-unit id=\"Greeting\"><target>Salut</target>"
               "</trans-unit></body></file></xliff>",
       "has no <source>"},
      {"otherapp.xlf", "xliff",
       "<xliff version=\"1.2\"><file target-language=\"fr\" "
       "original=\"Other\"><body/></file></xliff>",
       "the application 'Other'"},
  };
  const Snapshot before = Take(tree.Path("res"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree.WriteFile(c.name, c.content);
    const ChildResult r = tool.Run({"import", "--resources", "res", "--format",
                                    c.format, "App", "fr", c.name});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    // Compared inside the loop, so a stray write is reported with the name of the case that caused
    // it. The input files lie in the root and are not part of the snapshot.
    EXPECT_EQ(Take(tree.Path("res")), before);
  }
  // An input file that does not exist is treated like a malformed one: exit code 2 and a
  // diagnostic with its name.
  const ChildResult missing =
      tool.Run({"import", "--resources", "res", "--format", "po", "App", "fr",
                "none.po"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_TRUE(Contains(missing.err, "none.po")) << missing.err;
}

}  // namespace
