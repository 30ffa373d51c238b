// SPDX-License-Identifier: Apache-2.0
#include "messages/positional_inserts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RyXlate.h"

namespace {

// Templates with numbered or sequential placeholders are filled and compared with the exact
// expected text. Tables of InsertCase run through one parameterized test that calls FillPositional
// on a string. The later tests call the public Insert and FormatMessage, which write to caller
// buffers, and check the cut, the terminating NUL and the limit of thirteen inserts. Throughout
// the tables, inserts beyond the highest index reached are appended in parentheses, and a
// placeholder without an insert stays as written.
struct InsertCase {
  const char* templ;
  std::vector<const char*> args;
  const char* expected;
};

std::ostream& operator<<(std::ostream& os, const InsertCase& c) {
  return os << '"' << (c.templ ? c.templ : "(null)") << "\" with "
            << c.args.size() << " inserts";
}

class PositionalInsertTest : public testing::TestWithParam<InsertCase> {};

TEST_P(PositionalInsertTest, FillsTemplate) {
  const InsertCase& c = GetParam();
  // The parameter is const, so a copy supplies an array of non-const elements to pass on.
  std::vector<const char*> args = c.args;
  // The old content must be replaced, not appended to: a null template without inserts has to
  // leave an empty string.
  std::string out = "stale";
  ryx::internal::FillPositional(out, c.templ, args.size(), args.data());
  EXPECT_EQ(out, c.expected);
}

// Thirteen distinct letters make the index visible in the output: index 12 is "m". The table below
// passes the array as an iterator pair.
const char* const k13[] = {"a", "b", "c", "d", "e", "f", "g",
                           "h", "i", "j", "k", "l", "m"};

// A "%" followed by a character that is no digit, "%" or "l" takes the next insert and uses up
// that one character, so "100% sure" with "x" becomes "100xsure". "%l" takes one more character,
// as in "%ld". In "%s %0 %s" the first "%s" gives "a" and moves the sequence to 1; "%0" gives "a"
// again without moving it back, and the last "%s" gives "b".
INSTANTIATE_TEST_SUITE_P(
    Examples, PositionalInsertTest,
    testing::Values(InsertCase{"File %0 not found in %1",
                               {"a.txt", "/tmp", "extra"},
                               "File a.txt not found in /tmp (extra)"},
                    InsertCase{"{1} of {0}", {"5", "3"}, "3 of 5"},
                    InsertCase{"Copied %d of %d", {"3", "5"}, "Copied 3 of 5"},
                    InsertCase{"Done", {"x", "y"}, "Done (x, y)"},
                    InsertCase{"", {"x"}, "(x)"},
                    InsertCase{nullptr, {"x"}, "(x)"},
                    InsertCase{nullptr, {}, ""},
                    InsertCase{"Rate %5", {"a", "b"}, "Rate %5"},
                    InsertCase{"100%% sure", {}, "100% sure"},
                    InsertCase{"100% sure", {"x"}, "100xsure"},
                    InsertCase{"100% sure", {}, "100% sure"},
                    InsertCase{"%1%0", {"a", "b"}, "ba"},
                    InsertCase{"%s %0 %s", {"a", "b"}, "a a b"},
                    InsertCase{"%10", {"a", "b", "c"}, "%10"},
                    InsertCase{"%ld items", {"7"}, "7 items"},
                    InsertCase{"%ld items", {}, "%ld items"},
                    InsertCase{"%lu and %s", {"1", "2"}, "1 and 2"}));

// Inserts skipped by a higher number are not listed at the end: "%1" with "a" and "b" gives just
// "b". A lone "%" at the end takes nothing, so "50%" with "x" still lists it, whereas "%l" at the
// end does take the insert.
INSTANTIATE_TEST_SUITE_P(
    PercentStyle, PositionalInsertTest,
    testing::Values(
        // Two digits are taken, a third is text.
        InsertCase{"%123", {k13, k13 + 13}, "m3"},
        InsertCase{"%01", {"a", "b"}, "b"}, InsertCase{"%1", {"a", "b"}, "b"},
        // "%" at the end, "%l" at the end.
        InsertCase{"50%", {}, "50%"}, InsertCase{"50%", {"x"}, "50% (x)"},
        InsertCase{"x%l", {"y"}, "xy"},
        // The first introducer fixes the style: "{" is text afterwards.
        InsertCase{"%0 {0}", {"a"}, "a {0}"},
        InsertCase{"%{ and %}", {"a", "b"}, "a and b"},
        // A numbered placeholder raises the sequential index.
        InsertCase{"%3 %s", {"a", "b", "c", "d", "e"}, "d e"},
        // An absent insert also raises it, and stays as written.
        InsertCase{"%2 %s", {"a", "b"}, "%2 %s"},
        // Inserted texts are not scanned again.
        InsertCase{"%0%1", {"%1", "{0}"}, "%1{0}"}));

// Only one or two digits closed by "}" make a placeholder, so "{123}" is text and its inserts
// would count as unused. "{{" gives a single brace, which turns "{{0}" into the text "{0}". In
// "{5}{0}" the absent index 5 still raises the highest index reached, and "b" is therefore not
// listed.
INSTANTIATE_TEST_SUITE_P(
    BraceStyle, PositionalInsertTest,
    testing::Values(
        InsertCase{"{0} is %1", {"a", "b"}, "a is %1 (b)"},
        InsertCase{"{12x", {}, "{12x"}, InsertCase{"{05x", {"a"}, "{05x (a)"},
        // The character after the digits is copied without being read.
        InsertCase{"{1{0}", {}, "{1{0}"},
        InsertCase{"{1{0}", {"a", "b"}, "{1{0} (a, b)"},
        InsertCase{"{{0}", {"x"}, "{0} (x)"}, InsertCase{"{}", {"x"}, "{} (x)"},
        InsertCase{"{x", {}, "{x"}, InsertCase{"a{", {}, "a{"},
        InsertCase{"{1", {"a", "b"}, "{1 (a, b)"}, InsertCase{"{12", {}, "{12"},
        InsertCase{"{123}", {}, "{123}"},
        InsertCase{"a}b {0}}", {"x"}, "a}b x}"},
        InsertCase{"{0} 100%", {"a"}, "a 100%"},
        InsertCase{"{10}", {"a", "b", "c"}, "{10}"},
        InsertCase{"{5}{0}", {"a", "b"}, "{5}a"}));

// A null insert is absent for a placeholder but still counts for the trailing list, which is why
// one null insert with an empty template gives "()".
INSTANTIATE_TEST_SUITE_P(
    AbsentInserts, PositionalInsertTest,
    testing::Values(
        InsertCase{"%0 and %1", {nullptr, "b"}, "%0 and b"},
        InsertCase{"{0} and {1}", {nullptr, "b"}, "{0} and b"},
        // A null insert in the trailing list is shown as an empty text.
        InsertCase{"Done", {"x", nullptr, "z"}, "Done (x, , z)"},
        InsertCase{"", {nullptr}, "()"}));

TEST(PositionalInsertCore, NullArrayWithCountHasNoInserts) {
  std::string out;
  // The count of 3 must be disregarded when there is no array: no element is read, and no list of
  // empty texts is appended.
  ryx::internal::FillPositional(out, "a %0 b", 3, nullptr);
  EXPECT_EQ(out, "a %0 b");
}

TEST(PositionalInsertPointers, CountIsOnePastLastNonNull) {
  // Pointers left out of the braces are null.
  std::string out;
  // This overload takes no count. It derives one from the last pointer that is not null, so a null
  // in the middle stays part of the list.
  ryx::internal::FillPositional(out, "%0 and %1", {nullptr, "b"});
  EXPECT_EQ(out, "%0 and b");
  ryx::internal::FillPositional(out, "Done", {"x", nullptr, "z"});
  EXPECT_EQ(out, "Done (x, , z)");
  // Twelve nulls precede "m", so the count must come out as 13 for "%12" to find it. Stopping at
  // the first null would give 0.
  ryx::internal::FillPositional(
      out, "%12",
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr, nullptr, nullptr, "m"});
  EXPECT_EQ(out, "m");
  ryx::internal::FillPositional(out, "Done", {});
  EXPECT_EQ(out, "Done");
}

TEST(PositionalInsertPointers, PublicFormUsesDefaults) {
  char buf[64];
  // Inserts left out of the call must act as absent: the null in the middle is listed as empty,
  // but nothing follows "z".
  CRyXlate::Insert(buf, sizeof buf, "Done", "x", nullptr, "z");
  EXPECT_STREQ(buf, "Done (x, , z)");
  CRyXlate::Insert(buf, sizeof buf, "%1 of %0");
  EXPECT_STREQ(buf, "%1 of %0");
}

// A buffer with guard bytes after the part the callee may write.
class GuardedBuffer {
 public:
  // The callee is told only of `size` bytes; the 16 after them belong to the vector, so an overrun
  // changes a 'Z' and is seen by GuardIntact.
  explicit GuardedBuffer(size_t size) : m_Size(size), m_Bytes(size + 16, 'Z') {}
  char* data() { return m_Bytes.data(); }
  size_t size() const { return m_Size; }
  // Reads up to the first NUL, so the callee must have terminated the text. The guard bytes
  // contain none.
  std::string text() const { return std::string(m_Bytes.data()); }
  bool GuardIntact() const {
    for (size_t i = m_Size; i < m_Bytes.size(); ++i) {
      if (m_Bytes[i] != 'Z') return false;
    }
    return true;
  }

 private:
  size_t m_Size;
  std::vector<char> m_Bytes;
};

// The size counts the terminating NUL: "Hello, world" has 12 bytes and needs 13.
struct CopyCase {
  size_t size;
  const char* expected;
};

class PositionalBufferTest : public testing::TestWithParam<CopyCase> {};

// The three public forms must cut at the same byte, whether the insert arrives as an argument, in
// a pointer array or in an array of std::string.
TEST_P(PositionalBufferTest, CutsByBytesAndTerminates) {
  const CopyCase& c = GetParam();
  GuardedBuffer buffer(c.size);
  CRyXlate::Insert(buffer.data(), buffer.size(), "Hello, %0", "world");
  EXPECT_EQ(buffer.text(), c.expected);
  EXPECT_TRUE(buffer.GuardIntact());

  GuardedBuffer other(c.size);
  const char* args[] = {"world"};
  CRyXlate::FormatMessage(other.data(), other.size(), "Hello, %0", 1, args);
  EXPECT_EQ(other.text(), c.expected);
  EXPECT_TRUE(other.GuardIntact());

  GuardedBuffer strings(c.size);
  const std::string texts[] = {"world"};
  CRyXlate::FormatMessage(strings.data(), strings.size(), "Hello, {0}", 1,
                          texts);
  EXPECT_EQ(strings.text(), c.expected);
  EXPECT_TRUE(strings.GuardIntact());
}

// Size 1 has room for the NUL alone, 12 loses the last letter, and 13 is the exact fit.
INSTANTIATE_TEST_SUITE_P(Sizes, PositionalBufferTest,
                         testing::Values(CopyCase{1, ""}, CopyCase{5, "Hell"},
                                         CopyCase{12, "Hello, worl"},
                                         CopyCase{13, "Hello, world"},
                                         CopyCase{100, "Hello, world"}));

TEST(PositionalBuffer, NothingWrittenWithoutRoom) {
  char buf[8] = "keep";
  // With size 0 not even a NUL may be written, so the old text must survive.
  CRyXlate::Insert(buf, 0, "Hello");
  EXPECT_STREQ(buf, "keep");
  // The cast chooses the overload; a bare nullptr would fit both the pointer array and the string
  // array.
  CRyXlate::FormatMessage(buf, 0, "Hello", 0,
                          static_cast<const char**>(nullptr));
  EXPECT_STREQ(buf, "keep");
  CRyXlate::FormatMessage(buf, 0, "Hello", 0,
                          static_cast<const std::string*>(nullptr));
  EXPECT_STREQ(buf, "keep");
  CRyXlate::Insert(nullptr, 8, "Hello");  // must not crash
}

TEST(PositionalBuffer, CutMayHalveMultiByteCharacter) {
  char buf[3];
  // Three bytes hold "h", the first byte of the two-byte character and the NUL. The cut goes by
  // bytes, so callers can receive incomplete UTF-8.
  CRyXlate::Insert(buf, sizeof buf, "h\xc3\xa9llo");
  EXPECT_EQ(std::string(buf), "h\xc3");
}

TEST(PositionalStrings, UsesAtMostThirteenStrings) {
  std::vector<std::string> texts;
  for (int i = 0; i < 20; ++i) texts.push_back(std::to_string(i));
  char buf[256];
  CRyXlate::FormatMessage(buf, sizeof buf, "List", texts.size(), texts.data());
  EXPECT_STREQ(buf, "List (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)");
  // Index 13 exists in the vector but lies past the limit, so "%13" stays as written while "%12"
  // is filled.
  CRyXlate::FormatMessage(buf, sizeof buf, "%13 %12", texts.size(),
                          texts.data());
  EXPECT_STREQ(buf, "%13 12");
}

TEST(PositionalStrings, EmptyStringIsAnInsert) {
  // Unlike a null pointer, an empty string is present: "%0" is replaced by nothing and does not
  // stay in the text.
  const std::string texts[] = {"", "b"};
  char buf[64];
  CRyXlate::FormatMessage(buf, sizeof buf, "[%0] [%1]", 2, texts);
  EXPECT_STREQ(buf, "[] [b]");
}

}  // namespace
