// SPDX-License-Identifier: Apache-2.0
// The ".lang" loader: directives, entries, continuations, the diagnostics
// quoted in the log, and hostile input (huge lines, NUL bytes, garbage).
#include "dictionary/loading_context.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dictionary/real_xlate.h"
#include "dictionary_fixture.h"

namespace {

using ryx::test::BuildTranslator;
using ryx::test::DictionaryTest;

// Feeds small texts to LoadingContext::LoadFile and checks what ends up in a translator and in the
// log. The fixture builds an English translator that read no file; Load writes a text to disk,
// reads it into m_Xlate under the table lock and returns the line count. Tests then query m_Xlate
// and compare Log() with the exact diagnostics, line numbers included. State builds up in m_Xlate
// across Load calls within a test, while each call has its own LoadingContext and so starts in a
// new header. A blank line after a recognised directive switches from header to entries.
class LoaderTest : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    // English without files: an empty translator that logs nothing itself.
    m_Xlate = BuildTranslator("Test", "EN", nullptr);
    ASSERT_FALSE(m_Xlate->m_Loaded);
    // A translator without files reports ISO-8859-1. Clearing it lets the cases tell "not set"
    // ("") from a value that a file gave, and keeps a first Charset line from differing with that
    // default.
    m_Xlate->m_CharSet.clear();  // as while its files are being read
  }
  void TearDown() override {
    m_Xlate.reset();
    DictionaryTest::TearDown();
  }

  // Reads `content` as the file with the display name `name` into m_Xlate;
  // returns the number of lines the loader counted.
  int64_t Load(const std::string& content, const char* name = "T.lang") {
    // The running number gives each Load in a test its own file, so a second call does not
    // overwrite the first.
    const std::string path =
        m_Tree.WriteFile("files/" + std::to_string(m_Files++), content);
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.is_open());
    LoadingContext context(name);
    // The guard covers the load and ends with this method, so the lookups the tests make
    // afterwards run without this lock held here.
    CpaLockGuard guard(CRealRyXlate::c_TableLock);
    EXPECT_EQ(context.LoadFile(in, *m_Xlate), 1);
    return context.lineNumber();
  }

  const char* Text(const char* key) { return m_Xlate->Translate(key); }

  ryx::Ref<CRealRyXlate> m_Xlate;
  int m_Files = 0;
};

// The smallest complete walk through header, comment, text and button. "& world" loses just its
// ampersand, so "Hello," and " world" join to "Hello, world".
TEST_F(LoaderTest, ReadsTheSampleFile) {
  Load(
      "Long Name English\nCharset ISO-8859-1\nDirection LTR\n\n# texts\n"
      "Key Greeting\nValue Hello,\n& world\nButton OK\nLabel OK\n");
  EXPECT_STREQ(m_Xlate->getLongName(), "English");
  EXPECT_STREQ(m_Xlate->getCharSet(), "ISO-8859-1");
  EXPECT_STREQ(m_Xlate->getDirection(), "LTR");
  EXPECT_STREQ(Text("Greeting"), "Hello, world");
  EXPECT_STREQ(m_Xlate->ButtonTranslate("OK"), "OK");
  EXPECT_EQ(Log(), "");
}

// Expected attributes after one header line. Null and "" differ: an attribute that was never given
// is null for the name, image directory and prompt suffix, but "" for the character set and
// direction.
struct HeaderCase {
  const char* line;
  const char* longName;      // null: not set
  const char* imageDir;      // null: not set
  const char* charSet;       // "" : not set
  const char* promptSuffix;  // null: not set
  const char* direction;
  bool debug;
};

class HeaderDirectiveTest : public LoaderTest,
                            public testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderDirectiveTest, SetsItsAttributeAndEndsTheHeader) {
  const HeaderCase& c = GetParam();
  Load(std::string(c.line) + "\n\nKey K\nValue V\n");
  // EXPECT_STREQ accepts two null pointers as equal but not null and "", so this also checks that
  // the other attributes were left unset.
  EXPECT_STREQ(m_Xlate->getLongName(), c.longName);
  EXPECT_STREQ(m_Xlate->getImageDir(), c.imageDir);
  EXPECT_STREQ(m_Xlate->getCharSet(), c.charSet);
  EXPECT_STREQ(m_Xlate->getPromptSuffix(), c.promptSuffix);
  EXPECT_STREQ(m_Xlate->getDirection(), c.direction);
  EXPECT_EQ(m_Xlate->m_Debug, c.debug);
  EXPECT_STREQ(Text("K"), "V");  // the blank line ended the header
  EXPECT_EQ(Log(), "");
}

// The literals are split after \xA7 because a hex escape would take the following "a" as another
// digit. "Name \v" gives an empty name: the vertical tab survives the trimming of the line's end,
// so the keyword keeps its space, and is then skipped as leading white space of the value.
// "Direction rtl" and "Direction RTL x" set nothing, yet count as recognised: they end the header
// and log nothing.
INSTANTIATE_TEST_SUITE_P(
    Directives, HeaderDirectiveTest,
    testing::Values(
        HeaderCase{"Long Name  Fran\xC3\xA7"
                   "ais",
                   "Fran\xC3\xA7"
                   "ais",
                   nullptr, "", nullptr, "", false},
        HeaderCase{"LONGNAME English", "English", nullptr, "", nullptr, "",
                   false},
        HeaderCase{"name Deutsch", "Deutsch", nullptr, "", nullptr, "", false},
        HeaderCase{"  Description Svenska", "Svenska", nullptr, "", nullptr, "",
                   false},
        HeaderCase{"Images /img/fr", nullptr, "/img/fr", "", nullptr, "",
                   false},
        HeaderCase{"Image Directory img dir", nullptr, "img dir", "", nullptr,
                   "", false},
        HeaderCase{"image path p", nullptr, "p", "", nullptr, "", false},
        HeaderCase{"Charset UTF-8", nullptr, nullptr, "UTF-8", nullptr, "",
                   false},
        HeaderCase{"Character Set UTF-8", nullptr, nullptr, "UTF-8", nullptr,
                   "", false},
        HeaderCase{"Prompt Suffix :", nullptr, nullptr, "", ":", "", false},
        HeaderCase{"Name \v", "", nullptr, "", nullptr, "", false},
        HeaderCase{"DEBUG", nullptr, nullptr, "", nullptr, "", true},
        HeaderCase{"Direction RTL", nullptr, nullptr, "", nullptr, "RTL",
                   false},
        HeaderCase{"Direction rtl", nullptr, nullptr, "", nullptr, "", false},
        HeaderCase{"Direction RTL x", nullptr, nullptr, "", nullptr, "",
                   false}));

// Lines that are no directive: a keyword without its space (trailing white
// space is trimmed first), a tab or two spaces inside a keyword, entries.
class IllegalHeaderTest : public LoaderTest,
                          public testing::WithParamInterface<const char*> {};

TEST_P(IllegalHeaderTest, IsReportedAndKeepsTheHeaderOpen) {
  const std::string line = GetParam();
  Load(line + "\n\nKey K\nValue V\n");
  // Repeats the loader's trimming to build the expected quote: "Long Name   " is logged as "Long
  // Name". Leading blanks stay, as in "  Nonsense here".
  std::string trimmed = line;
  while (!trimmed.empty() &&
         (trimmed.back() == ' ' || trimmed.back() == '\t')) {
    trimmed.pop_back();
  }
  // The log shows a tab as "\t".
  std::string logged;
  for (char c : trimmed)
    logged += c == '\t' ? std::string("\\t") : std::string(1, c);
  EXPECT_EQ(Log(),
            "Illegal Header Directive in T.lang at line #1: " + logged + "\n" +
                "Illegal Header Directive in T.lang at line #3: Key K\n" +
                "Illegal Header Directive in T.lang at line #4: Value V\n");
  EXPECT_EQ(Text("K"), nullptr);
}

// "Debug on" fails because Debug takes no argument. "Directory   " is trimmed to "Directory",
// which lacks the space its keyword needs.
INSTANTIATE_TEST_SUITE_P(Lines, IllegalHeaderTest,
                         testing::Values("Long Name   ", "Long\tName x",
                                         "Debug on", "Directory   ", "Charset",
                                         "Prompt  Suffix :", "Key K",
                                         "  Nonsense here"));

TEST_F(LoaderTest, HeaderEndsOnlyAfterARecognisedDirective) {
  // Comments and blank lines before the first directive keep the header open.
  Load("# comment\n\n\nDebug\n; another\n\nKey A\nValue a\n");
  EXPECT_TRUE(m_Xlate->m_Debug);
  EXPECT_STREQ(Text("A"), "a");
  EXPECT_EQ(Log(), "");
}

TEST_F(LoaderTest, KeywordsIgnoreCaseAndNeedTheirSpace) {
  Load(
      "Name X\n\nkey\tTab\nVal x\nKey\nKEY Greeting\nvalue Hello\nButton "
      "B\nlabel\n"
      "Key E\nValue\nKey F\nVAL\nKey H\nVal    spaced  out\n");
  EXPECT_STREQ(Text("Greeting"), "Hello");
  EXPECT_STREQ(m_Xlate->ButtonTranslate("B"), "");
  EXPECT_STREQ(Text("E"), "");
  EXPECT_STREQ(Text("F"), "");
  EXPECT_STREQ(Text("H"), "spaced  out");
  EXPECT_EQ(Log(),
            "Unrecognized text in T.lang at line #3: key\\tTab\n"
            "VALUE found without a KEY in T.lang at line #4: Val x\n"
            "Unrecognized text in T.lang at line #5: Key\n");
}

// A continuation extends whatever came last, be it key, button, value or label: "Key Long" and "&
// Key" make the key "Long Key". Comments in between do not break the chain, so "1" and "   2" give
// "1   2" with its three blanks.
TEST_F(LoaderTest, ContinuationLinesJoinWithoutSeparator) {
  Load(
      "Name X\n\n"
      "Key A\nValue Hello\n& world\n"
      "Key B\nValue Hello\n&world\n"
      "Key Long\n& Key\nValue v\n"
      "Button Can\n&cel\nLabel Abort\n& now\n"
      "Key C\nValue  1\n# between\n  ; between\n// between\n&   2\n");
  EXPECT_STREQ(Text("A"), "Hello world");
  EXPECT_STREQ(Text("B"), "Helloworld");
  EXPECT_STREQ(Text("Long Key"), "v");
  EXPECT_STREQ(m_Xlate->ButtonTranslate("Cancel"), "Abort now");
  EXPECT_STREQ(Text("C"), "1   2");
  EXPECT_EQ(Log(), "");
}

// One body with the texts and the log it must leave. Line numbers in the log start at 3 for the
// first body line, because the test puts "Name X" and a blank line in front.
struct BodyCase {
  const char* name;
  const char* body;  // after the two header lines
  std::vector<std::pair<const char*, const char*>> texts;  // null: absent
  const char* log;
};

class BodyStateTest : public LoaderTest,
                      public testing::WithParamInterface<BodyCase> {};

// Most bodies end with a good entry, which shows that the loader picks up again after an error.
TEST_P(BodyStateTest, ReportsAndRecovers) {
  const BodyCase& c = GetParam();
  Load(std::string("Name X\n\n") + c.body);
  // Asking for an absent key adds nothing to the log of this translator, so these lookups can come
  // before the log is compared.
  for (const auto& [key, text] : c.texts) EXPECT_STREQ(Text(key), text) << key;
  EXPECT_EQ(Log(), c.log);
}

// A value is held back until the next entry or the end of the file, since it may still be
// continued; that is why a second Value can lose A altogether. A mismatched line also drops the
// pending key: LabelForAKey gets one message and no second one at the end. A final line feed
// leaves an empty last line that is counted, so a pending key is reported at #6 with no text, but
// at #5 with "Key Z" when the line feed is absent.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyStateTest,
    testing::Values(
        BodyCase{"SecondValueLosesTheEntry",
                 "Key A\nValue 1\nValue 2\nKey B\nValue b\n",
                 {{"A", nullptr}, {"B", "b"}},
                 "VALUE found without a KEY in T.lang at line #5: Value 2\n"},
        BodyCase{"KeyAfterKey",
                 "Key A\n  Key B\nValue b\n",
                 {{"A", nullptr}, {"B", "b"}},
                 "Two KEY clauses without intervening VALUE in T.lang at line "
                 "#4:   Key B\n"},
        BodyCase{"KeyPendingAtEndOfFile",
                 "Key A\nValue a\nKey Z\n",
                 {{"A", "a"}, {"Z", nullptr}},
                 "Two KEY clauses without intervening VALUE in T.lang at line "
                 "#6: \n"},
        BodyCase{"KeyPendingAtEndWithoutLineFeed",
                 "Key A\nValue a\nKey Z",
                 {{"A", "a"}},
                 "Two KEY clauses without intervening VALUE in T.lang at line "
                 "#5: Key Z\n"},
        // The last line read is a comment: it is quoted without its trailing
        // white space, like every other quoted line.
        BodyCase{"KeyPendingAtEndAfterAComment",
                 "Key A\nValue a\nKey Z\n  # last \t\r",
                 {{"A", "a"}, {"Z", nullptr}},
                 "Two KEY clauses without intervening VALUE in T.lang at line "
                 "#6:   # last\n"},
        BodyCase{"ValueAtEndIsStored", "Key A\nValue a", {{"A", "a"}}, ""},
        BodyCase{"LabelWithoutButton",
                 "Label x\nKey A\nValue a\n",
                 {{"A", "a"}},
                 "VALUE found without a KEY in T.lang at line #3: Label x\n"},
        BodyCase{"ValueForAButton",
                 "Button B\nValue v\nKey A\nValue a\n",
                 {{"A", "a"}},
                 "VALUE found without a KEY in T.lang at line #4: Value v\n"},
        BodyCase{"LabelForAKey",
                 "Key K\nLabel l\n",
                 {{"K", nullptr}},
                 "VALUE found without a KEY in T.lang at line #4: Label l\n"},
        BodyCase{"LoneButton",
                 "Button B\nKey K\nValue v\n",
                 {{"K", "v"}},
                 "Two KEY clauses without intervening VALUE in T.lang at line "
                 "#4: Key K\n"},
        BodyCase{
            "ContinuationWithNothingPending",
            "& lost\nKey A\nValue a\n",
            {{"A", "a"}},
            "Unrecognized continuation text in T.lang at line #3: & lost\n"},
        BodyCase{
            "UnrecognisedLineKeepsTheState",
            "Key A\n\t/ not a comment\nValue a\n& b\n",
            {{"A", "a b"}},
            "Unrecognized text in T.lang at line #4: \\t/ not a comment\n"},
        BodyCase{"CarriageReturnLineFeeds",
                 "Key A\r\nValue a b \r\n\r\nKey B\r\nValue\r\n",
                 {{"A", "a b"}, {"B", ""}},
                 ""},
        BodyCase{"OtherTrailingControlsStay",
                 "Key A\nValue a\v\n",
                 {{"A", "a\v"}},
                 ""}),
    [](const testing::TestParamInfo<BodyCase>& p) { return p.param.name; });

// The name ends at a space, not at a tab, so "Tab\tName /p" has the name "Tab\tName" and the path
// "/p". A name without a path gets "". The lowercase "images" replaces the path of "Images" but
// leaves the stored spelling.
TEST_F(LoaderTest, DirectoryDirectiveSplitsNameAndPath) {
  Load(
      "Directory Images  /opt/pics\nDirectory Empty\nDirectory Tab\tName /p\n"
      "directory images /new\n\n");
  EXPECT_STREQ(m_Xlate->getDirectory("IMAGES"), "/new");
  EXPECT_EQ(m_Xlate->m_Directories.find("images")->first, "Images");
  EXPECT_STREQ(m_Xlate->getDirectory("Empty"), "");
  EXPECT_STREQ(m_Xlate->getDirectory("Tab\tName"), "/p");
  EXPECT_EQ(Log(), "");
}

// Three files go into one translator, as general and specific files do. Names, texts and the
// character set take the latest value, while the button OK, which later files don't mention,
// survives.
TEST_F(LoaderTest, LaterFilesReplaceEarlierValues) {
  Load("Name first\nCharset UTF-8\n\nKey a\nValue x\nButton OK\nLabel Okay\n",
       "A.lang");
  Load("Name second\nCharset utf-8\n\nKey A\nValue y\n", "B.lang");
  EXPECT_EQ(Log(), "");  // the same character set in another case
  // UTF-8 is in place from the earlier files, so this value is logged as differing and still wins.
  Load("Character Set ISO-8859-1\n\n", "C.lang");
  EXPECT_STREQ(m_Xlate->getLongName(), "second");
  EXPECT_STREQ(m_Xlate->getCharSet(), "ISO-8859-1");
  EXPECT_STREQ(Text("a"), "y");
  EXPECT_STREQ(Text("A"), "y");
  EXPECT_EQ(m_Xlate->m_Texts.begin()->first, "a");  // first spelling kept
  EXPECT_STREQ(m_Xlate->ButtonTranslate("OK"), "Okay");
  EXPECT_EQ(
      Log(),
      "C.lang contains a differing value for CHARSET from default language\n");
}

// "Value " takes 6 of the 4095 bytes, leaving 4089 for the text. The count is 7, not 6, because
// the empty line after the last line feed is included.
TEST_F(LoaderTest, ALineOfExactly4095BytesIsReadWhole) {
  const std::string value(4095 - 6, 'x');
  EXPECT_EQ(Load("Name X\n\nKey L\nValue " + value + "\nKey M\nValue m\n"), 7);
  EXPECT_EQ(Text("L"), value);
  EXPECT_STREQ(Text("M"), "m");
  EXPECT_EQ(Log(), "");
}

TEST_F(LoaderTest, ALongerLineKeepsItsFirst4095BytesAndReadingGoesOn) {
  const std::string kept(4095 - 6, 'y');
  const std::string line =
      "Value " + kept + std::string(100000, 'z') + "& not a line\n";
  EXPECT_EQ(Load("Name X\n\nKey L\n" + line + "bogus\nKey M\nValue m\n"), 8);
  EXPECT_EQ(Text("L"), kept);
  EXPECT_STREQ(Text("M"), "m");
  // The rest of the long line was skipped, not read as further lines.
  EXPECT_EQ(Log(), "Unrecognized text in T.lang at line #5: bogus\n");
}

// Skipping the rest of a 3 MiB line must also stop at the end of the file. No line feed follows,
// so no empty fifth line is counted.
TEST_F(LoaderTest, AHugeLastLineWithoutLineFeedEndsTheLoad) {
  EXPECT_EQ(Load("Name X\n\nKey L\nValue " + std::string(3 << 20, 'q')), 4);
  EXPECT_EQ(Text("L"), std::string(4095 - 6, 'q'));
}

// A line is interpreted up to its first NUL, but skipped up to its line feed: "junk" and "cd"
// vanish without becoming lines of their own. The line with a lone NUL acts as blank yet is
// counted, which puts "bogus" at #8.
TEST_F(LoaderTest, ANulByteEndsTheInterpretedLine) {
  using namespace std::string_literals;
  // The s suffix keeps the whole literal. As a plain char pointer it would end at the first NUL,
  // after "Name X".
  Load(
      "Name X\0junk\n\nKey A\nValue ab\0cd\nKey B\0\0\0\nValue b\n\0\nbogus\0tail\n"s);
  EXPECT_STREQ(m_Xlate->getLongName(), "X");
  EXPECT_STREQ(Text("A"), "ab");
  EXPECT_STREQ(Text("B"), "b");
  EXPECT_EQ(Log(), "Unrecognized text in T.lang at line #8: bogus\n");
}

// The fixed seed makes the same bytes on each run, so a failure can be repeated. Load itself
// checks that LoadFile returns 1 in all eight rounds.
TEST_F(LoaderTest, BinaryGarbageIsSurvived) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 8; ++round) {
    std::string garbage("Name X\n\n");
    for (int i = 0; i < 200000; ++i) {
      const unsigned value = random() % 300;
      // Plenty of line feeds, keywords and NUL bytes among random bytes.
      if (value < 10) {
        garbage += '\n';
      } else if (value < 12) {
        garbage += "\nKey ";
      } else if (value < 14) {
        garbage += "\nValue ";
      } else if (value < 15) {
        garbage += "\n&";
      } else {
        // Values 15 to 299 arrive here, and the mask wraps those from 256 on: 256 becomes a NUL
        // byte and 266 a line feed.
        garbage += static_cast<char>(value & 0xFF);
      }
    }
    Load(garbage);
  }
  EXPECT_STREQ(m_Xlate->getLongName(), "X");
}

TEST_F(LoaderTest, AReadErrorEndsTheLoad) {
  // A directory opens as a stream on Linux, but reading it fails.
  std::ifstream in(m_Tree.MakeDir("adir"));
  ASSERT_TRUE(in.is_open());
  LoadingContext context("D.lang");
  // This test opens its own stream instead of using Load, so it has to take the lock itself.
  CpaLockGuard guard(CRealRyXlate::c_TableLock);
  EXPECT_EQ(context.LoadFile(in, *m_Xlate), 1);
  EXPECT_TRUE(in.bad());
  EXPECT_EQ(context.lineNumber(), 1);
  EXPECT_TRUE(m_Xlate->m_Texts.empty());
}

// With logging on, "bogus" and "Key A" would both be reported as illegal header directives, as no
// directive ends the header.
TEST_F(LoaderTest, NothingIsLoggedWhileLoggingIsOff) {
  g_LogFile = false;
  Load("bogus\n\nKey A\n");
  g_LogFile = true;
  EXPECT_EQ(Log(), "");
}

}  // namespace
