// SPDX-License-Identifier: Apache-2.0
// Reading ".properties" files: the dialect, the UTF-8 check and the
// diagnostics on standard error, on real files.
#include "bundle/properties_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bundle/interned_keys.h"
#include "rules/utf8.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::TempTree;
using Entries = std::map<std::string, std::string>;

// The table as stored key spelling to value.
Entries AsEntries(const TranslationTable& table) {
  // Keys of different spelling stay apart in this map, since std::string compares by bytes. A
  // table that wrongly held both "k" and "K" would therefore show two entries, and a changed
  // stored spelling fails the comparison too.
  Entries entries;
  for (const auto& [key, value] : table) entries[key.text()] = value;
  return entries;
}

// What one call of the reader leaves behind, copied out of the table so that a test can compare it
// after the table is gone.
struct ReadResult {
  bool ok = false;
  Entries entries;
  std::string err;  // with the file's path replaced by "@"
};

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not matched again. The searched text must not be empty: an empty one is found at each
// position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from,
                       const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Runs the reader on a real file that holds exactly these bytes, with a table of its own, so that
// no entry of one call shows up in the next. The file's path differs between trees; replacing it
// by "@" lets the tests spell out the expected diagnostics.
ReadResult Read(const std::string& content) {
  TempTree tree;
  const std::string path = tree.WriteFile("App_fr.properties", content);
  TranslationTable table;
  // GoogleTest allows one stderr capture at a time, so each start needs its GetCapturedStderr
  // before the next one. The file is written before the capture starts, which leaves just the
  // reader's output in it.
  testing::internal::CaptureStderr();
  ReadResult result;
  result.ok = readConfigFile(path.c_str(), table);
  result.err = ReplaceAll(testing::internal::GetCapturedStderr(), path, "@");
  result.entries = AsEntries(table);
  return result;
}

// One file content with the table and the diagnostics it must give. The name becomes the end of
// the test's name, so it has to be unique in the list and made of letters and digits.
struct DialectCase {
  const char* name;
  std::string content;
  Entries expected;
  // Left out in most cases, which then demand that the reader stays silent.
  std::string err = "";
};

class ReaderDialectTest : public testing::TestWithParam<DialectCase> {};

// The three results are checked independently with EXPECT, so one failing case shows the wrong
// entries and the wrong diagnostics together.
TEST_P(ReaderDialectTest, ReadsEntriesAndReportsBadLines) {
  const DialectCase& c = GetParam();
  const ReadResult r = Read(c.content);
  // Skipped lines do not make the read fail: the cases with diagnostics expect true here as well.
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.entries, c.expected);
  EXPECT_EQ(r.err, c.err);
}

// Built from a count and a character because a literal "\0" turned into a string would end at its
// first byte and be empty.
const std::string kNul(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    Dialect, ReaderDialectTest,
    testing::Values(
        DialectCase{"Empty", "", {}},
        DialectCase{"OnlyCommentsAndBlanks", "# a\n\n   \n#b=c\n", {}},
        DialectCase{"TrimsKeyAndValue",
                    "  Key  =  Value  \nmy key=v\n",
                    {{"Key", "Value"}, {"my key", "v"}}},
        // Tab, vertical tab, form feed, carriage return and space go at
        // every end: of the line, before and after the "=".
        DialectCase{"EveryWhiteSpaceIsTrimmed",
                    "\t\v\f\r k\t\v\f\r = \t\v\f\rv \t\v\f\r\n"
                    "\v=\f\n",
                    {{"k", "v"}, {"", ""}}},
        // Control bytes below the space that are no white space stay, also
        // at the ends of the key and of the line, beside white space that goes.
        DialectCase{"ControlBytesAtTheEndsStay",
                    "k\x01 \t= v\x02\t\r\n\x03k\x1F=\x1F\n \x01=x\n \t =e\n",
                    {{"k\x01", "v\x02"},
                     {"\x03k\x1F", "\x1F"},
                     {"\x01", "x"},
                     {"", "e"}}},
        DialectCase{"SplitsAtTheFirstEquals",
                    "a=b=c\n=x\nk=\n",
                    {{"a", "b=c"}, {"", "x"}, {"k", ""}}},
        DialectCase{"OnlyHashStartsAComment",
                    "#x=y\n!x=y\nk=v # note\n",
                    {{"!x", "y"}, {"k", "v # note"}}},
        DialectCase{"KeysKeepTheirBackslashes", "a\\=b=c\n", {{"a\\", "b=c"}}},
        DialectCase{"NoSeparatorButEquals",
                    "k:v\nk v\nx=1\n",
                    {{"x", "1"}},
                    "@:1 does not contain '='. Skipped\n"
                    "@:2 does not contain '='. Skipped\n"},
        DialectCase{"Escapes",
                    "k=\\a\\b\\n\\r\\t\\\\\\=\\u0041\\q\\#\n",
                    {{"k", "\a\b\n\r\t\\=u0041q#"}}},
        DialectCase{"EscapesBetweenRuns",
                    "k=\\tab\\ncd\\\\\\\\ef\\=gh\\\n",
                    {{"k", "\tab\ncd\\\\ef=gh"}}},
        DialectCase{"EscapedBackslashDoesNotContinue",
                    "k=a\\\\\nx=1\n",
                    {{"k", "a\\"}, {"x", "1"}}},
        DialectCase{
            "OddBackslashesContinue", "k=a\\\\\\\nb\n", {{"k", "a\\b"}}},
        DialectCase{
            "ContinuationIsTrimmed", "k=one\\\n   two  \n", {{"k", "onetwo"}}},
        DialectCase{
            "ContinuationIsNoComment", "k=one\\\n#two\n", {{"k", "one#two"}}},
        DialectCase{
            "ContinuationKeepsItsEquals", "k=one\\\na=b\n", {{"k", "onea=b"}}},
        DialectCase{"ContinuesOverSeveralLines",
                    "k=a\\\nb\\\nc\nm=2\n",
                    {{"k", "abc"}, {"m", "2"}}},
        DialectCase{"BlankLineEndsTheValue",
                    "k=one\\\n\nn=2\n",
                    {{"k", "one"}, {"n", "2"}}},
        DialectCase{"EndOfFileEndsTheValue", "k=one\\", {{"k", "one"}}},
        DialectCase{"TrailingSpaceAfterBackslashContinues",
                    "k=a\\ \nb\n",
                    {{"k", "ab"}}},
        DialectCase{
            "LastValueWinsFirstSpellingStays", "k=1\nK=2\n", {{"k", "2"}}},
        DialectCase{
            "LastLineWithoutLineFeed", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        DialectCase{"CarriageReturnsAreTrimmed",
                    "a=1\r\nb = 2 \r\n",
                    {{"a", "1"}, {"b", "2"}}},
        DialectCase{
            "ByteOrderMarkOnLineOne", "\xEF\xBB\xBFk=v\n", {{"k", "v"}}},
        DialectCase{"ByteOrderMarkLaterStays",
                    "a=1\n\xEF\xBB\xBFk=v\n",
                    {{"a", "1"}, {"\xEF\xBB\xBFk", "v"}}},
        DialectCase{"Utf8TextIsKept",
                    "Gr\xC3\xBC\xC3\x9F"
                    "e=\xE2\x82\xAC \xF0\x9F\x98\x80\n",
                    {{"Gr\xC3\xBC\xC3\x9F"
                      "e",
                      "\xE2\x82\xAC \xF0\x9F\x98\x80"}}},
        DialectCase{"InvalidUtf8LineIsSkipped",
                    "a=1\nb=\xC0x\nc=3\n",
                    {{"a", "1"}, {"c", "3"}},
                    "@:2 contains non-UTF-8 character(s). Skipped\n"},
        DialectCase{"InvalidContinuationLineEndsTheValue",
                    "k=one\\\n\xFFtwo\nm=2\n",
                    {{"k", "one"}, {"m", "2"}},
                    "@:2 contains non-UTF-8 character(s). Skipped\n"},
        DialectCase{"LineNumbersCountEveryPhysicalLine",
                    "#c\n\nk=a\\\nb\nbad\n\xE0\x80\x80\n",
                    {{"k", "ab"}},
                    "@:5 does not contain '='. Skipped\n"
                    "@:6 contains non-UTF-8 character(s). Skipped\n"},
        // A NUL byte is valid UTF-8, but the text of a line ends there.
        DialectCase{
            "NulByteEndsTheLineText",
            "k=v" + kNul + "w\n" + kNul + "x=y\nab" + kNul + "=x\nm=2\n",
            {{"k", "v"}, {"m", "2"}},
            "@:3 does not contain '='. Skipped\n"}),
    [](const testing::TestParamInfo<DialectCase>& p) { return p.param.name; });

// A byte sequence and the verdict on it. The bytes are also written into one line of a file, so
// they must hold no line feed and must not end in a backslash. They are a std::string because one
// case holds a NUL.
struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

class Utf8CheckTest : public testing::TestWithParam<Utf8Case> {};

// Checks the verdict twice on the bare bytes and once through the reader, so that a difference
// between the two passes, or between the check and its use on a line, shows up.
TEST_P(Utf8CheckTest, AcceptsRfc2279WithoutOverlongForms) {
  const Utf8Case& c = GetParam();
  // The order matters: the last round leaves the blocks switched on, which is the default that the
  // read below and later tests run with.
  for (const bool blocks : {false, true}) {
    ryx::internal::UseUtf8Blocks(blocks);
    EXPECT_EQ(ryx::IsUtf8(c.bytes.data(), c.bytes.size()), c.valid)
        << (blocks ? "by blocks" : "by characters");
  }
  // The same bytes in a file line: reported and skipped exactly when invalid.
  const ReadResult r = Read("k=" + c.bytes + "\n");
  // Asks just whether the key is there, not for its value: the text of a line ends at a NUL, so
  // the case "a", NUL, "b" is valid but its value is cut.
  EXPECT_EQ(r.entries.count("k"), c.valid ? 1u : 0u);
  EXPECT_EQ(r.err,
            c.valid ? "" : "@:1 contains non-UTF-8 character(s). Skipped\n");
}

// The limits follow from the decoded code points. E0 9F BF gives 0x7FF, which two bytes can hold,
// so it is overlong; E0 A0 80 gives 0x800, the lowest that needs three. In the same way F8 88 80
// 80 80 gives 0x200000, the lowest for five. Surrogates (ED A0 80 is 0xD800) and values above
// 0x10FFFF (F4 90 80 80 is 0x110000) are accepted here, unlike in today's stricter UTF-8, so a
// stock validator cannot stand in for this check.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8CheckTest,
    testing::Values(
        Utf8Case{"Ascii", "plain", true},
        Utf8Case{"Nul", std::string("a\0b", 3), true},
        Utf8Case{"LoneContinuation", "\x80", false},
        Utf8Case{"LastContinuation", "\xBF", false},
        Utf8Case{"C0", "\xC0\x80", false}, Utf8Case{"C1", "\xC1\xBF", false},
        Utf8Case{"TwoBytes", "\xC2\x80\xDF\xBF", true},
        Utf8Case{"TwoBytesCut", "\xC3", false},
        Utf8Case{"TwoBytesBadSecond", "\xC3\x41", false},
        Utf8Case{"E0Overlong", "\xE0\x80\x80", false},
        Utf8Case{"E0Overlong9F", "\xE0\x9F\xBF", false},
        Utf8Case{"E0Lowest", "\xE0\xA0\x80", true},
        Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", true},
        Utf8Case{"ThreeBytesBadThird", "\xE2\x82\x41", false},
        Utf8Case{"ThreeBytesCut", "\xE2\x82", false},
        Utf8Case{"F0Overlong", "\xF0\x8F\xBF\xBF", false},
        Utf8Case{"F0Lowest", "\xF0\x90\x80\x80", true},
        Utf8Case{"AboveU10FFFF", "\xF4\x90\x80\x80", true},
        Utf8Case{"F7", "\xF7\xBF\xBF\xBF", true},
        Utf8Case{"F8Overlong", "\xF8\x87\xBF\xBF\xBF", false},
        Utf8Case{"FiveBytes", "\xF8\x88\x80\x80\x80", true},
        Utf8Case{"FiveBytesCut", "\xF9\x80\x80\x80", false},
        Utf8Case{"FCOverlong", "\xFC\x83\xBF\xBF\xBF\xBF", false},
        Utf8Case{"SixBytes", "\xFC\x84\x80\x80\x80\x80", true},
        Utf8Case{"FD", "\xFD\xBF\xBF\xBF\xBF\xBF", true},
        Utf8Case{"FE", "\xFE", false}, Utf8Case{"FF", "\xFF", false},
        // Sequences and bad bytes after, across and at the end of runs of
        // eight ASCII bytes.
        Utf8Case{"SequenceAcrossAsciiRuns",
                 "1234567\xC3\xA9"
                 "12345678\xE2\x82\xAC",
                 true},
        Utf8Case{"BadByteAfterAsciiRuns", "1234567812345678\xC0\x80", false},
        Utf8Case{"CutSequenceAtTheEndOfARun", "12345678\xE2\x82", false},
        Utf8Case{"BadContinuationInsideARun",
                 "abc\xC3"
                 "defghijk",
                 false},
        // Characters across and at the ends of blocks of sixteen bytes.
        Utf8Case{"SequenceAcrossABlock",
                 "123456789012345\xC3\xA9"
                 "1234567890123\xF0\x9F\x98\x80x",
                 true},
        Utf8Case{"SixBytesEndingABlock",
                 "0123456789\xFC\x84\x80\x80\x80\x80"
                 "0123456789abcdef",
                 true},
        Utf8Case{"BadContinuationInTheNextBlock",
                 "123456789012345\xE2\x82\x41"
                 "234567890123456",
                 false},
        Utf8Case{"BadByteAfterACharacterInABlock",
                 "12\xC3\xA9"
                 "34\xC0"
                 "567890123456789",
                 false},
        // Blocks of two-byte characters only, and the faults among them.
        Utf8Case{
            "TwoByteCharactersFillABlock",
            "\xC3\xA9\xC2\x80\xDF\xBF\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
            true},
        Utf8Case{
            "OverlongAmongTwoByteCharacters",
            "\xC3\xA9\xC3\xA9\xC3\xA9\xC1\xBF\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
            false},
        Utf8Case{"LoneContinuationAmongTwoByteCharacters",
                 "ab\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9z",
                 false},
        Utf8Case{"LeadWithoutContinuationAmongTwoByteCharacters",
                 "\xC3\xA9\xC3z\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9xy",
                 false}),
    [](const testing::TestParamInfo<Utf8Case>& p) { return p.param.name; });

// The rule written out plainly, byte by byte: a lead byte tells the length
// (up to six), each further byte is 80..BF, and the code point needs all of
// them (no overlong form).
bool PlainUtf8(const std::string& bytes) {
  // Indexed by the length of the sequence: the smallest code point that needs that many bytes.
  // Entries 0 and 1 are just padding, because lengths below 2 are refused before the lookup.
  static const uint64_t kLowest[7] = {0,       0,        0x80,     0x800,
                                      0x10000, 0x200000, 0x4000000};
  // No step in the loop header: each round moves on by the whole character it has just accepted.
  for (std::size_t i = 0; i < bytes.size();) {
    // Plain char may be signed, and then a byte such as 0xC3 would be negative and pass as ASCII
    // in the comparison below.
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Counts the leading one bits. The top bit is known to be set here, hence the start at 1. 0xE2
    // is 1110 0010 and gives 3; 0x80 stays at 1, a continuation byte without a lead; 0xFE gives 7.
    // For 0xFF the bit is shifted out to zero, which ends the loop at 8.
    std::size_t size = 1;
    for (unsigned bit = 0x40; (lead & bit) != 0; bit >>= 1) ++size;
    // Refuses lone continuation bytes, the leads FE and FF, and sequences cut off by the end of
    // the text. The subtraction cannot wrap, since i is below the size here, and the check keeps
    // the loop below from reading past the end.
    if (size < 2 || size > 6 || bytes.size() - i < size) return false;
    // Keeps the payload bits of the lead byte: for three bytes the mask is 0x7F >> 3 = 0x0F. E2 82
    // AC then runs 0x2, 0x82, 0x20AC, with six more bits from each further byte. Six bytes carry
    // at most 31 bits, so the code cannot overflow.
    uint64_t code = lead & (0x7Fu >> size);
    for (std::size_t k = 1; k < size; ++k) {
      const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    // C1 BF decodes to 0x7F, below the 0x80 that two bytes are for, and is refused here as
    // overlong.
    if (code < kLowest[size]) return false;
    i += size;
  }
  // Reached at once for an empty text, which counts as valid.
  return true;
}

// Five bytes, one character of two and one of three. The odd length shifts whatever follows it
// against the sixteen-byte blocks.
const std::string kTwoAndThree = "\xC3\xA9\xE2\x82\xAC";

// Each check below runs with the pass over blocks (the default) and with the
// rule character by character alone.
class Utf8BlockTest : public testing::TestWithParam<bool> {
 protected:
  // The switch is global state, not part of a fixture, so it is set before each test body.
  void SetUp() override { ryx::internal::UseUtf8Blocks(GetParam()); }
  // Runs even after a failed ASSERT in the body, so a failure in the character-by-character run
  // does not leave that mode on for the tests that follow.
  void TearDown() override { ryx::internal::UseUtf8Blocks(true); }
};

// Bool() yields false and true, so each TEST_P of this suite exists in both modes.
INSTANTIATE_TEST_SUITE_P(Passes, Utf8BlockTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) {
                           return p.param ? "ByBlocks" : "ByCharacters";
                         });

// The expected answers come from PlainUtf8, so the pieces need no verdict of their own. That
// matters because neighbours change the verdict: what is a fault alone may be completed by the
// bytes that follow it.
TEST_P(Utf8BlockTest, CharactersAndFaultsAtEveryPlaceAcrossBlockEdges) {
  // Each piece, alone and repeated, at every offset of three blocks of
  // sixteen bytes, before ASCII and before more characters: the masks of a
  // block and the character carried into the next one give the plain rule's
  // answer.
  const std::vector<std::string> pieces = {
      "\xC3\xA9", "\xDF\xBF", "\xE2\x82\xAC", "\xED\xA0\x80", "\xEF\xBF\xBF",
      "\xE0\xA0\x80", "\xF0\x9F\x98\x80", "\xFC\x84\x80\x80\x80\x80",
      // faults
      "\xC3", "\xE2\x82", "\xE2\x41\x82", "\xE0\x9F\xBF", "\xC1\xBF", "\x80",
      "\xC3\xA9\xA9", "\xE2\x82\xAC\xAC", "\xFE"};
  // The short text lets the input end soon after the piece, often inside a block; the other two
  // are 40 and 35 bytes long, so at least one full block follows the piece.
  const std::vector<std::string> afters = {"abc", std::string(40, 'x'),
                                           kTwoAndThree + std::string(30, 'y')};
  for (const std::string& piece : pieces) {
    // Alone, three times in a row, and followed by characters of other lengths, so that a fault
    // also stands directly beside a valid sequence.
    for (const std::string& run :
         {piece, piece + piece + piece, piece + kTwoAndThree}) {
      // 48 offsets put the start of the piece at each of the sixteen places in a block three
      // times, with zero, one or two full ASCII blocks before it.
      for (std::size_t offset = 0; offset < 48; ++offset) {
        for (const std::string& after : afters) {
          const std::string text = std::string(offset, 'a') + run + after;
          // With 17 pieces, 3 runs, 48 offsets and 3 endings this compares 7344 texts per mode.
          // ASSERT stops at the first difference, which keeps a broken check from printing
          // thousands of them.
          ASSERT_EQ(ryx::IsUtf8(text.data(), text.size()), PlainUtf8(text))
              << testing::PrintToString(text);
        }
      }
    }
  }
}

// Complements the systematic test above with long texts in which characters of different lengths
// follow each other in no fixed pattern.
TEST_P(Utf8BlockTest, RandomMixturesAgreeWithThePlainRule) {
  // Mostly valid pieces, so that long valid runs with a late fault occur.
  const std::vector<std::string> valid = {"a",
                                          "bcdefgh",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xE0\xA0\x80",
                                          "\xF0\x9F\x98\x80"};
  // Faults when they stand alone, but chance may join them: C3 followed by 80 is a valid
  // character. The comparison with PlainUtf8 takes care of that, where a count of inserted faults
  // would be wrong.
  const std::vector<std::string> faults = {"\x80", "\xC3", "\xE2\x82",
                                           "\xC0\x80"};
  // A fixed seed makes failures repeatable; the standard fixes the number sequence of mt19937, so
  // it is the same with each library.
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // Between 0 and 39 pieces, so the empty text is covered too.
    for (unsigned i = random() % 40; i > 0; --i) {
      // About one piece in 64 is a fault. Even with 39 pieces a little over half of the texts get
      // none, so both verdicts are well represented.
      text += random() % 64 != 0 ? valid[random() % valid.size()]
                                 : faults[random() % faults.size()];
    }
    ASSERT_EQ(ryx::IsUtf8(text.data(), text.size()), PlainUtf8(text))
        << testing::PrintToString(text);
  }
}

// A null path fails silently, while the other two each give one line. The exact comparison of the
// whole output proves both, and the shared capture also fixes the order of the messages.
TEST(ReaderFileTest, MissingNullAndNonRegularPaths) {
  TempTree tree;
  tree.MakeDir("dir.properties");
  TranslationTable table;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(readConfigFile(nullptr, table));
  const std::string missing = tree.Path("missing.properties");
  EXPECT_FALSE(readConfigFile(missing.c_str(), table));
  const std::string dir = tree.Path("dir.properties");
  // On Linux a directory can be opened for reading, so this case is not the same as a missing
  // file, though it must be reported alike.
  EXPECT_FALSE(readConfigFile(dir.c_str(), table));
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      "cannot open file: " + missing + "\ncannot open file: " + dir + "\n");
  // None of the failed reads may leave an entry behind.
  EXPECT_TRUE(table.empty());
}

// The table is an in-out argument: the reader merges into it and does not clear it, which lets
// several files be laid over each other.
TEST(ReaderFileTest, AddsToTheTableAndRereadingChangesNothing) {
  TempTree tree;
  const std::string first = tree.WriteFile("a.properties", "k=1\nx=kept\n");
  const std::string second = tree.WriteFile("b.properties", "K=2\nnew=n\n");
  TranslationTable table;
  ASSERT_TRUE(readConfigFile(first.c_str(), table));
  ASSERT_TRUE(readConfigFile(first.c_str(), table));
  EXPECT_EQ(AsEntries(table), (Entries{{"k", "1"}, {"x", "kept"}}));
  // "K" meets the stored "k": the value is replaced, the first spelling stays, and "x", which the
  // second file does not name, is untouched.
  ASSERT_TRUE(readConfigFile(second.c_str(), table));
  EXPECT_EQ(AsEntries(table),
            (Entries{{"k", "2"}, {"x", "kept"}, {"new", "n"}}));
}

TEST(ReaderFileTest, EveryKeyIsFoundInAnySpellingAndInternedUnderItsHash) {
  // Enough entries for the table to be sized from the file and to hold
  // keys of every length remainder.
  std::string content;
  std::vector<std::string> keys;
  // The number at the end keeps the keys distinct, while the run of 0 to 4 "x" and the growing
  // number vary their length. For i = 8 the key is "Section1.Keyxxx8".
  for (int i = 0; i < 3000; ++i) {
    keys.push_back("Section" + std::to_string(i % 7) + ".Key" +
                   std::string(i % 5, 'x') + std::to_string(i));
    content += keys.back() + " = v" + std::to_string(i) + "\n";
  }
  TempTree tree;
  const std::string path = tree.WriteFile("big.properties", content);
  TranslationTable table;
  ASSERT_TRUE(readConfigFile(path.c_str(), table));
  // Equal sizes show that no two keys were merged, for example by taking equal hashes for equal
  // keys.
  ASSERT_EQ(table.size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Looked up in upper case but compared with the spelling from the file: the case is ignored
    // for finding a key, yet kept in what is stored.
    std::string upper = keys[i];
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto found = table.find(TranslationKey(upper.c_str()));
    ASSERT_NE(found, table.end()) << keys[i];
    EXPECT_EQ(found->second, "v" + std::to_string(i));
    EXPECT_STREQ(found->first.text(), keys[i].c_str());
    // The interned text is found again by the one-argument interning.
    EXPECT_EQ(getCachedKey(keys[i].c_str()), found->first.text());
  }
}

// Two separate tables, filled from two files, must share the storage of a key they have in common.
TEST(ReaderFileTest, KeysAreInternedOncePerProcess) {
  TempTree tree;
  const std::string a = tree.WriteFile("a.properties", "Greeting=Hallo\n");
  const std::string b = tree.WriteFile("b.properties", "Greeting=Bonjour\n");
  TranslationTable ta;
  TranslationTable tb;
  readConfigFile(a.c_str(), ta);
  readConfigFile(b.c_str(), tb);
  // The results of the reads are not checked above, so these two assertions also guard the begin()
  // calls below against an empty table.
  ASSERT_EQ(ta.size(), 1u);
  ASSERT_EQ(tb.size(), 1u);
  // EXPECT_EQ on two C strings compares the addresses, not the characters, which is the point
  // here: equal text in two copies would fail.
  EXPECT_EQ(ta.begin()->first.text(), tb.begin()->first.text());
}

TEST(ReaderFileTest, HugeLinesAreReadWhole) {
  // 4 << 20 is 4194304 bytes, 4 MiB in one line. The first read has it once behind the "=" and
  // once on a continuation line, so both ways of building a value meet the size.
  const std::string big(4 << 20, 'x');
  const ReadResult r = Read("k=" + big + "\nm=\\\n" + big + "\n");
  EXPECT_EQ(r.entries, (Entries{{"k", big}, {"m", big}}));
  // A huge line with one bad byte at its very end is still caught.
  const ReadResult bad = Read("k=" + big + "\xC3\nm=2\n");
  EXPECT_EQ(bad.entries, (Entries{{"m", "2"}}));
  EXPECT_EQ(bad.err, "@:1 contains non-UTF-8 character(s). Skipped\n");
}

// No particular entries are expected from random bytes. The test demands that the read succeeds
// and that each line on standard error is one of the two known diagnostics.
TEST(ReaderFileTest, BinaryGarbageGivesOnlyLineDiagnostics) {
  std::mt19937 random(20240601);
  std::string garbage;
  for (int i = 0; i < 256 * 1024; ++i) {
    garbage += static_cast<char>(random() & 0xFF);
  }
  const ReadResult r = Read(garbage);
  EXPECT_TRUE(r.ok);
  std::istringstream lines(r.err);
  int reported = 0;
  // The counter moves in the loop header, once per line of output.
  for (std::string line; std::getline(lines, line); ++reported) {
    // rfind with position 0 can match just at the start, so this is a test for the prefix without
    // a search through the line.
    const bool known =
        line.rfind("@:", 0) == 0 &&
        (line.find(" contains non-UTF-8 character(s). Skipped") !=
             std::string::npos ||
         line.find(" does not contain '='. Skipped") != std::string::npos);
    EXPECT_TRUE(known) << line;
  }
  // Without this the loop above would also pass on empty output and prove nothing.
  EXPECT_GT(reported, 0);
}

// Calls the line reader directly, without the key and value handling on top. Stream, line buffer
// and counter belong to the caller and are passed again on each call.
TEST(ReadLineTest, CountsTrimsAndStopsAtEndOfFile) {
  TempTree tree;
  const std::string path =
      tree.WriteFile("f.properties", "\xEF\xBB\xBF  a  \n\n b");
  std::ifstream in(path);
  std::string line;
  unsigned long number = 0;
  EXPECT_STREQ(read_line(path.c_str(), in, line, number), "a");
  // A blank line gives an empty text, not a null pointer. The difference matters, because null is
  // what tells the caller that the file has ended.
  EXPECT_STREQ(read_line(path.c_str(), in, line, number), "");
  EXPECT_STREQ(read_line(path.c_str(), in, line, number), "b");
  EXPECT_EQ(number, 3u);
  EXPECT_EQ(read_line(path.c_str(), in, line, number), nullptr);
  // The failed read at the end must not count as a line, or later diagnostics would be off by one.
  EXPECT_EQ(number, 3u);
}

}  // namespace
