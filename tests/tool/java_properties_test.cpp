// SPDX-License-Identifier: Apache-2.0
// The Java-style reader the convert command starts from, and the writer of
// this library's format it ends with, checked against the library's own
// reader.
#include "exchange/java_properties.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exchange/java_import.h"
#include "exchange/properties_writing.h"
#include "exchange/text_encoding.h"
#include "support/temp_tree.h"
#include "view/file_contents.h"

namespace {

using ryxtool::JavaEncoding;
using ryxtool::JavaItem;
using ryxtool::JavaReadError;
using ryxtool::ReadJavaProperties;

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Tests the reading of Java-style property files, the writing of the library's own format and the
// conversion from one to the other. The reading tests pass file contents as byte strings straight
// to ReadJavaProperties and compare the decoded items, mostly after Utf8 has turned their code
// points into bytes. The writing tests mostly go the other way: they build text, put it into a
// temporary file and judge it by what ReadPropertiesFile makes of it. Tables of cases use EXPECT
// inside their loops, so one failing case does not hide the next.
std::string Utf8(const std::u32string& text) {
  std::string out;
  EXPECT_TRUE(ryxtool::EncodeUtf8(text, out));
  return out;
}

// The key/value pairs of `file`, in file order, as UTF-8.
Pairs EntriesOf(const std::string& file,
                JavaEncoding encoding = JavaEncoding::kIso88591) {
  std::vector<JavaItem> items;
  JavaReadError error;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in void
  // functions.
  EXPECT_TRUE(ReadJavaProperties(file, encoding, items, error))
      << error.message;
  Pairs pairs;
  for (const JavaItem& item : items) {
    // Comments and blank lines are dropped here, but repeated keys stay, so a test sees each entry
    // the reader produced.
    if (item.kind == JavaItem::Kind::kEntry)
      pairs.emplace_back(Utf8(item.key), Utf8(item.value));
  }
  return pairs;
}

// `file` holds the bytes after C++ has undone its own escapes: "k=\\t" in the source is a
// backslash and a t for the reader to decode.
struct EntryCase {
  const char* name;
  std::string file;
  Pairs expected;
};

TEST(JavaPropertiesTest, DecodesSeparatorsEscapesAndContinuations) {
  const std::vector<EntryCase> cases = {
      {"equals", "a=b", {{"a", "b"}}},
      {"colon", "a:b", {{"a", "b"}}},
      {"white space", "a b", {{"a", "b"}}},
      {"spaces around", "a  =\t b", {{"a", "b"}}},
      {"form feed separates", "a\fb", {{"a", "b"}}},
      {"one separator after spaces", "a = = b", {{"a", "= b"}}},
      {"space ends the key", "a b = c", {{"a", "b = c"}}},
      {"trailing space kept", "a=b  ", {{"a", "b  "}}},
      {"key only", "lonely", {{"lonely", ""}}},
      {"empty key", ":v", {{"", "v"}}},
      {"escapes in keys", "my\\ key\\:x\\=y=v", {{"my key:x=y", "v"}}},
      {"escaped leading space", "\\ lead=v", {{" lead", "v"}}},
      {"character escapes", "k=\\t\\n\\r\\f\\q\\\\", {{"k", "\t\n\r\fq\\"}}},
      {"unicode escapes",
       "k=caf\\u00e9 \\u00C9",
       {{"k", "caf\xC3\xA9 \xC3\x89"}}},
      {"surrogate pair", "k=\\uD83D\\uDE00!", {{"k", "\xF0\x9F\x98\x80!"}}},
      {"continuation drops leading space",
       "k=one \\\n     two",
       {{"k", "one two"}}},
      {"escaped space after continuation",
       "k=\\n\\\n\\ Note",
       {{"k", "\n Note"}}},
      {"escape split by a continuation",
       "k=\\u00\\\n  e9",
       {{"k", "\xC3\xA9"}}},
      {"comment mark inside a continuation", "k=a\\\n#b", {{"k", "a#b"}}},
      {"even backslashes do not continue",
       "k=a\\\\\nb=c",
       {{"k", "a\\"}, {"b", "c"}}},
      {"odd backslashes continue", "k=a\\\\\\\nb", {{"k", "a\\b"}}},
      {"blank line ends a continuation",
       "k=a\\\n\nb=c",
       {{"k", "a"}, {"b", "c"}}},
      {"end of file ends a continuation", "k=a\\", {{"k", "a"}}},
      {"CR and CR LF end lines",
       "a=1\rb=2\r\nc=3\n",
       {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
      {"comments and blank lines",
       "# c\n  ! c\n\n \t\nk=v\n#k=w",
       {{"k", "v"}}},
      {"comment ends at its line", "# c\\\nk=v", {{"k", "v"}}},
      {"both entries of a key", "k=1\nk=2", {{"k", "1"}, {"k", "2"}}},
  };
  for (const EntryCase& c : cases) {
    // The whole list is compared, so an extra, missing or reordered entry fails too.
    EXPECT_EQ(EntriesOf(c.file), c.expected) << c.name;
  }
}

TEST(JavaPropertiesTest, KeepsCommentsAndLinesInFileOrder) {
  std::vector<JavaItem> items;
  JavaReadError error;
  ASSERT_TRUE(ReadJavaProperties("# one\n\nk=a\\\n  b\n! two \\u00e9\nz=1",
                                 JavaEncoding::kIso88591, items, error));
  // ASSERT, since the indexing below would run past the end of a shorter list.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].kind, JavaItem::Kind::kComment);
  // The mark itself is not part of the comment's text, but the space after it is.
  EXPECT_EQ(Utf8(items[0].comment), " one");
  EXPECT_EQ(items[1].kind, JavaItem::Kind::kBlank);
  // A continued entry carries the number of the line it starts on.
  EXPECT_EQ(items[2].line, 3u);
  EXPECT_EQ(items[3].kind, JavaItem::Kind::kComment);
  EXPECT_EQ(Utf8(items[3].comment),
            " two \\u00e9");  // comments are not unescaped
  EXPECT_EQ(items[3].line, 5u);
  EXPECT_EQ(items[4].line, 6u);
}

TEST(JavaPropertiesTest, LoneSurrogatesStayForTheCallerToJudge) {
  std::vector<JavaItem> items;
  JavaReadError error;
  ASSERT_TRUE(ReadJavaProperties("k=a\\uDE00\\uD83D", JavaEncoding::kIso88591,
                                 items, error));
  // The low surrogate comes before the high one, so the two form no pair and stay separate units.
  // They are compared as they are, not through Utf8, because UTF-8 has no valid form for a
  // surrogate.
  EXPECT_EQ(items.at(0).value, (std::u32string{U'a', 0xDE00, 0xD83D}));
}

TEST(JavaPropertiesTest, ReadsEachEncoding) {
  // The same letter is the single byte E9 in ISO-8859-1 and the two bytes C3 A9 in UTF-8, so both
  // files must give the same pair.
  EXPECT_EQ(EntriesOf("k=caf\xE9", JavaEncoding::kIso88591),
            (Pairs{{"k", "caf\xC3\xA9"}}));
  EXPECT_EQ(EntriesOf("k=caf\xC3\xA9", JavaEncoding::kUtf8),
            (Pairs{{"k", "caf\xC3\xA9"}}));
  // The byte order mark is dropped and must not become part of the first key.
  EXPECT_EQ(EntriesOf("\xEF\xBB\xBFk=v", JavaEncoding::kUtf8),
            (Pairs{{"k", "v"}}));
}

// `line` counts from 1 and names the line with the fault, not the last one read successfully.
struct ErrorCase {
  const char* name;
  std::string file;
  JavaEncoding encoding;
  unsigned long line;
};

TEST(JavaPropertiesTest, RefusesBrokenFilesNamingTheLine) {
  const std::vector<ErrorCase> cases = {
      {"short unicode escape", "a=1\nk=\\u12", JavaEncoding::kIso88591, 2},
      {"not hexadecimal", "k=\\uZZZZ", JavaEncoding::kIso88591, 1},
      {"escape at the end", "a=1\r\nb=2\r\nk=x\\u", JavaEncoding::kIso88591, 3},
      {"bad escape in a key", "\\u00g0=v", JavaEncoding::kIso88591, 1},
      {"latin-1 read as UTF-8", "a=1\nb=2\nk=caf\xE9", JavaEncoding::kUtf8, 3},
      {"truncated sequence", "a=1\nk=\xC3", JavaEncoding::kUtf8, 2},
      {"encoded surrogate", "k=\xED\xA0\x80", JavaEncoding::kUtf8, 1},
      {"overlong form", "a\nk=\xC0\xAF", JavaEncoding::kUtf8, 2},
  };
  for (const ErrorCase& c : cases) {
    // Fresh for each case, so that the line and message checked below cannot be left over from an
    // earlier failure.
    std::vector<JavaItem> items;
    JavaReadError error;
    EXPECT_FALSE(ReadJavaProperties(c.file, c.encoding, items, error))
        << c.name;
    EXPECT_EQ(error.line, c.line) << c.name;
    // Only the presence of a message is required, so its wording can change freely.
    EXPECT_FALSE(error.message.empty()) << c.name;
  }
}

TEST(JavaPropertiesTest, ParsesEncodingNames) {
  // Starts as the other value, so the first check shows that the call really set it.
  JavaEncoding encoding = JavaEncoding::kUtf8;
  EXPECT_TRUE(ryxtool::ParseJavaEncoding("iso-8859-1", encoding));
  EXPECT_EQ(encoding, JavaEncoding::kIso88591);
  EXPECT_TRUE(ryxtool::ParseJavaEncoding("UTF-8", encoding));
  EXPECT_EQ(encoding, JavaEncoding::kUtf8);
  EXPECT_FALSE(ryxtool::ParseJavaEncoding("UTF-16", encoding));
  EXPECT_FALSE(ryxtool::ParseJavaEncoding("", encoding));
}

// Writing: every text the dialect can hold comes back from the library's
// reader exactly, and the entry after it is still read as its own.
TEST(PropertiesWritingTest, TheLibrarysReaderGivesBackWhatWasWritten) {
  // Values that end in a space, a backslash or a line end are each followed by another entry,
  // which would be damaged if their escaping ran on. The last entry does this for the empty key.
  const Pairs written = {
      {"plain", "Hello"},
      {"empty", ""},
      {"lead", "  two spaces first"},
      {"trail", "ends in a space "},
      {"only spaces", "   "},
      {"one space", " "},
      {"form feed and vertical tab", "\fmiddle\vend\f"},
      {"controls", "\a\b\t\n\r"},
      {"crlf", "line\r\n"},
      {"backslashes", "\\a\\n\\"},
      {"lone backslash", "\\"},
      {"comment mark", "#not a comment"},
      {"equals", "=a=b"},
      {"utf8", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
      {"placeholders", "%0 {1} %% {{"},
      {"with space", "key spaces"},
      {"a\\b", "backslash in the key"},
      {"!bang", "Java's comment mark starts no comment here"},
      {"", "the empty key"},
      {"last", "after all the others"},
  };
  std::string file;
  for (const auto& [key, value] : written) {
    // An empty reason means the key can be written. This is checked before AppendEntry so that a
    // refused key shows up here and not as a puzzling difference after reading back.
    ASSERT_EQ(ryxtool::KeyUnwritableReason(key), "") << key;
    ryxtool::AppendEntry(file, key, value);
  }
  ryx::test::TempTree tree;
  const std::string path = tree.WriteFile("out.properties", file);
  ryxtool::FileContents contents;
  ASSERT_TRUE(ryxtool::ReadPropertiesFile(path, contents));
  Pairs read;
  for (const ryxtool::FileEntry& e : contents.Entries())
    read.emplace_back(e.key, e.value);
  // Order counts as well as content, and a failure prints the written text.
  EXPECT_EQ(read, written) << file;
}

TEST(PropertiesWritingTest, NamesKeysTheFormatCannotSpell) {
  // The key with a NUL needs its length given, as a string built from the literal alone would stop
  // at "a".
  const std::vector<std::string> unwritable = {
      "a=b",  "=",    "#a",
      " a",   "a ",   "\ta",
      "a\nb", "a\rb", std::string("a\0b", 3)};
  for (const std::string& key : unwritable) {
    EXPECT_NE(ryxtool::KeyUnwritableReason(key), "") << key;
  }
  // The comment mark is refused at the start of a key but accepted inside one.
  EXPECT_EQ(ryxtool::KeyUnwritableReason("a#b"), "");
}

TEST(PropertiesWritingTest, CommentsStayCommentsAcrossLineEnds) {
  std::string out;
  // The text has an LF and a lone CR. Each must open a new comment line, or "k=v" would be read
  // back as an entry, and both come out as LF.
  ryxtool::AppendComment(out, " one\nk=v\r two");
  EXPECT_EQ(out, "# one\n#k=v\n# two\n");
}

}  // namespace

namespace {

// U+FEFF at the very start of a file is a byte order mark to the library's
// reader, so a first key that begins with one must not start the file.
TEST(JavaConversionTest, AFirstKeyBeginningWithU_FEFFKeepsIt) {
  std::vector<JavaItem> items;
  JavaReadError error;
  // The Java file spells the character as an escape, so the input starts with a backslash and the
  // mark appears only in the decoded key.
  ASSERT_TRUE(ReadJavaProperties("\\ufeffkey=value\n", JavaEncoding::kIso88591,
                                 items, error))
      << error.message;
  std::vector<ryxtool::Finding> findings;
  const std::string dialect = ryxtool::ConvertJavaItems(items, "in", findings);
  ryx::test::TempTree tree;
  ryxtool::FileContents contents;
  ASSERT_TRUE(ryxtool::ReadPropertiesFile(
      tree.WriteFile("out.properties", dialect), contents));
  // Exactly one entry: whatever the conversion puts ahead of the key must not be read as an entry
  // itself.
  ASSERT_EQ(contents.Entries().size(), 1u) << dialect;
  // EF BB BF is U+FEFF in UTF-8, here expected as part of the key.
  EXPECT_EQ(contents.Entries()[0].key, "\xEF\xBB\xBFkey");
  EXPECT_EQ(contents.Entries()[0].value, "value");
}

}  // namespace
