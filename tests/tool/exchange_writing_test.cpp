// SPDX-License-Identifier: Apache-2.0
// Writing entries for the library's readers: every escape is proven by
// reading the written file back with the reader the library itself uses.
// Also the in-place line rewriting, the atomic replacement and the
// character set conversion under it.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/entry_writing.h"
#include "exchange/line_rewrite.h"
#include "exchange/text_charset.h"
#include "support/temp_tree.h"
#include "system/ending_signals.h"
#include "view/file_contents.h"

namespace {

using ryx::test::ReadFile;
using ryx::test::TempTree;
using ryxtool::FileContents;
using ryxtool::FileEntry;

// Writes `key`=`value` with the escaping, then "next=1", and reads the file
// back; returns the value read and checks that the next entry survived.
std::string PropertiesRoundTrip(TempTree& tree, const std::string& value) {
  std::string escaped, error;
  bool emptyLineAfter = false;
  EXPECT_TRUE(
      ryxtool::EscapePropertiesValue(value, escaped, emptyLineAfter, error))
      << error;
  std::string content = "k=" + escaped + "\n";
  if (emptyLineAfter) content += "\n";
  content += "next=1\n";
  const std::string path = tree.WriteFile("p.properties", content);
  FileContents contents;
  EXPECT_TRUE(ryxtool::ReadPropertiesFile(path, contents));
  const FileEntry* next = contents.Find("next");
  EXPECT_TRUE(next != nullptr && next->value == "1") << content;
  const FileEntry* k = contents.Find("k");
  return k != nullptr ? k->value : "<missing>";
}

TEST(PropertiesWritingTest, EveryValueReadsBackAsWritten) {
  TempTree tree;
  // The values sit at the edges of the syntax: blanks at either end or alone, a final backslash,
  // line ends, and # or = in first place, where they could pass for a comment or a separator.
  const std::string values[] = {
      "plain text",
      "",
      " leading space",
      "trailing space ",
      " ",
      "   ",
      "\tlead tab",
      "tab at end\t",
      "a\\b",
      "ends in \\",
      "\\",
      "two\nlines",
      "cr\rlf\r\n",
      "#not a comment",
      "=not a key",
      "a#b=c",
      "\a\b",
      "\v",
      "ends in vt\v",
      "\fform feed",
      "Grüß Gott €",
      "{{count}} % %0 {0}",
  };
  for (const std::string& value : values) {
    SCOPED_TRACE("value \"" + value + "\"");
    EXPECT_EQ(PropertiesRoundTrip(tree, value), value);
  }
}

TEST(PropertiesWritingTest, RefusesWhatTheReaderCannotGiveBack) {
  std::string escaped, error;
  bool emptyLineAfter = false;
  EXPECT_FALSE(ryxtool::EscapePropertiesValue("\xC0\x80", escaped,
                                              emptyLineAfter, error));
  EXPECT_FALSE(ryxtool::EscapePropertiesValue(std::string("a\0b", 3), escaped,
                                              emptyLineAfter, error));
  struct KeyCase {
    const char* key;
    bool writable;
  };
  const KeyCase keys[] = {
      {"Greeting", true}, {"my key", true}, {"!bang", true}, {"a.b[one]", true},
      {"", true},         {"a=b", false},   {"#k", false},   {" k", false},
      {"k\t", false},     {"a\nb", false},
  };
  TempTree tree;
  for (const KeyCase& c : keys) {
    SCOPED_TRACE(std::string("key \"") + c.key + "\"");
    EXPECT_EQ(ryxtool::CheckPropertiesKey(c.key, error), c.writable);
    if (!c.writable) continue;
    FileContents contents;
    ryxtool::ReadPropertiesFile(
        tree.WriteFile("k.properties", std::string(c.key) + "=v\n"), contents);
    ASSERT_EQ(contents.Entries().size(), 1u);
    EXPECT_EQ(contents.Entries()[0].key, c.key);
  }
}

// Writes a ".lang" file with the clause lines of `value` between two
// entries and reads it back.
std::string LangRoundTrip(TempTree& tree, const std::string& value,
                          std::size_t lineBytes,
                          std::vector<std::string>& lines) {
  std::string error;
  EXPECT_TRUE(
      ryxtool::LangClauseLines("Value", value, true, lines, error, lineBytes))
      << error;
  std::string content = "Charset UTF-8\n\nKey first\nValue 1\nKey k\n";
  for (const std::string& l : lines) content += l + "\n";
  content += "Key next\nValue 2\n";
  ryxtool::FileContents contents;
  EXPECT_TRUE(
      ryxtool::ReadLangFile(tree.WriteFile("l.lang", content), contents));
  const FileEntry* next = contents.Find("next");
  EXPECT_TRUE(next != nullptr && next->value == "2") << content;
  const FileEntry* k = contents.Find("k");
  return k != nullptr ? k->value : "<missing>";
}

TEST(LangWritingTest, EveryValueReadsBackAsWritten) {
  TempTree tree;
  struct Case {
    std::string value;
    std::size_t lineBytes;
  };
  // The byte limit covers the whole line. With 7, "Value " leaves one byte, too few for a two-byte
  // letter, so the text has to move on to further lines without cutting a letter; 5000 letters
  // exceed 4095 and must be split as well.
  const Case cases[] = {
      {"plain", 4095},
      {"", 4095},
      {" leading space", 4095},
      {"\tleading tab", 4095},
      {"inner  spaces and & and # and ; and //", 4095},
      {"ends in a form feed\f", 4095},
      {std::string(5000, 'x'), 4095},  // longer than a line holds
      {"aaaa bbbb    cccc d e f", 8},  // parts never end in a space
      {"ääää üüüü ßßßß", 7},           // nor inside a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("value \"" + c.value.substr(0, 40) + "\"");
    std::vector<std::string> lines;
    EXPECT_EQ(LangRoundTrip(tree, c.value, c.lineBytes, lines), c.value);
    for (const std::string& l : lines) EXPECT_LE(l.size(), c.lineBytes);
  }
}

TEST(LangWritingTest, RefusesWhatALangFileCannotHold) {
  std::vector<std::string> lines;
  std::string error;
  for (const char* value :
       {"trailing space ", "trailing tab\t", "two\nlines"}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(ryxtool::LangClauseLines("Value", value, true, lines, error));
    EXPECT_FALSE(error.empty());
  }
  // A Key called with false refuses the empty text and the leading space that a Value called with
  // true accepts in the round trip above.
  EXPECT_FALSE(ryxtool::LangClauseLines("Key", "", false, lines, error));
  EXPECT_FALSE(ryxtool::LangClauseLines("Key", " lead", false, lines, error));
  EXPECT_TRUE(
      ryxtool::LangClauseLines("Key", "Key with spaces", false, lines, error));
}

TEST(LineRewriteTest, KeepsEveryOtherByteAndTheFilesLineEnds) {
  const std::string crlf = "# c\r\na=1\r\nb=2\\\r\n  3\r\n\r\nc=4";
  // Lines count from 1 and both bounds are included: 3 to 4 covers b=2 with its continuation. The
  // new lines are given without line ends and get the file's CR LF, and c=4, which had none,
  // receives one before d=5 is appended.
  EXPECT_EQ(ryxtool::RewriteLines(crlf, {{3, 4, {"b=new"}}}, {"d=5"}),
            "# c\r\na=1\r\nb=new\r\n\r\nc=4\r\nd=5\r\n");
  EXPECT_EQ(ryxtool::RewriteLines("a=1\nb=2\n",
                                  {{2, 2, {"b=x"}}, {1, 1, {"a=y", ""}}}, {}),
            "a=y\n\nb=x\n");
  EXPECT_EQ(ryxtool::RewriteLines("", {}, {"k=v"}), "k=v\n");
}

// The order is whatever readdir gives, so comparing the list with a fixed one works only for a
// single name. A directory that cannot be opened gives an empty list.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      // Only the two directory links are skipped; other names with a leading dot count, so that a
      // hidden temporary file left behind is noticed.
      if (e->d_name[0] != '.' ||
          (std::string(e->d_name) != "." && std::string(e->d_name) != "..")) {
        names.push_back(e->d_name);
      }
    }
    closedir(d);
  }
  return names;
}

TEST(AtomicReplaceTest, KeepsTheModeAndLeavesNothingBehindOnRefusal) {
  TempTree tree;
  const std::string path = tree.WriteFile("d/f.properties", "old\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  std::string error;
  const auto refuse = [](const std::string& temp, std::string& why) {
    why = "refused " + ReadFile(temp);
    return false;
  };
  EXPECT_FALSE(ryxtool::WriteFileAtomically(path, "new\n", error, refuse));
  EXPECT_EQ(error, "refused new\n");
  EXPECT_EQ(ReadFile(path), "old\n");
  EXPECT_EQ(Names(tree.Path("d")), std::vector<std::string>{"f.properties"});

  ASSERT_TRUE(ryxtool::WriteFileAtomically(path, "new\n", error)) << error;
  EXPECT_EQ(ReadFile(path), "new\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Names(tree.Path("d")), std::vector<std::string>{"f.properties"});

  EXPECT_FALSE(
      ryxtool::WriteFileAtomically(tree.Path("missing/f"), "x", error));
}

// The errno the stand-in lock call fails with: the first call (the one
// that does not wait) with g_FirstLockErrno, a later one with
// g_LockErrno.
int g_FirstLockErrno = 0;
int g_LockErrno = 0;
int g_LockCalls = 0;

int RefusingLock(int, int) {
  errno = g_LockCalls++ == 0 ? g_FirstLockErrno : g_LockErrno;
  return -1;
}

// What a signal handler removes of a scratch directory: everything in it,
// however deep and however many entries (more than one read of the
// directory holds), but never what a link in it points to.
TEST(RemoveTreeForSignalTest, RemovesTheTreeAndNothingALinkPointsTo) {
  TempTree tree;
  tree.WriteFile("outside/kept.txt", "kept\n");
  tree.WriteFile("scratch/a/b/c/deep.txt", "x");
  for (int i = 0; i < 300; ++i) {
    tree.WriteFile("scratch/many/entry-with-a-long-name-" + std::to_string(i),
                   "");
  }
  ASSERT_EQ(::symlink(tree.Path("outside").c_str(),
                      tree.Path("scratch/a/to-dir").c_str()),
            0);
  ASSERT_EQ(::symlink(tree.Path("outside/kept.txt").c_str(),
                      tree.Path("scratch/to-file").c_str()),
            0);
  ryxtool::RemoveTreeForSignal(tree.Path("scratch").c_str());
  struct stat st {};
  EXPECT_NE(::lstat(tree.Path("scratch").c_str(), &st), 0);
  EXPECT_EQ(ReadFile(tree.Path("outside/kept.txt")), "kept\n");
  // A link given as the tree is not followed either.
  ASSERT_EQ(::symlink(tree.Path("outside").c_str(),
                      tree.Path("link-as-tree").c_str()),
            0);
  ryxtool::RemoveTreeForSignal(tree.Path("link-as-tree").c_str());
  EXPECT_EQ(ReadFile(tree.Path("outside/kept.txt")), "kept\n");
}

// A file system that gives no lock (NFS and its kin) lets the caller go on
// without one; any other failure does not.
TEST(DirectoryLockTest, TellsAFileSystemWithoutLocksFromOtherFailures) {
  TempTree tree;
  const std::string dir = tree.MakeDir("res");
  {
    const ryxtool::DirectoryLock held(dir);
    EXPECT_TRUE(held.Held()) << held.Error();
    EXPECT_FALSE(held.Unsupported());
  }
  struct Case {
    int first;  // the failure of the call that does not wait
    int then;   // the failure of the waiting call after EWOULDBLOCK
    bool unsupported;
    bool waited;
  };
  const Case cases[] = {
      {ENOLCK, 0, true, false},          {EBADF, 0, true, false},
      {EINVAL, 0, true, false},          {EOPNOTSUPP, 0, true, false},
      {EWOULDBLOCK, ENOLCK, true, true}, {EIO, 0, false, false},
      {EWOULDBLOCK, EIO, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::strerror(c.first) + std::string(" then ") +
                 std::strerror(c.then));
    g_FirstLockErrno = c.first;
    g_LockErrno = c.then;
    g_LockCalls = 0;
    bool waited = false;
    const ryxtool::DirectoryLock lock(
        dir, [&waited] { waited = true; }, RefusingLock);
    EXPECT_FALSE(lock.Held());
    EXPECT_EQ(lock.Unsupported(), c.unsupported);
    EXPECT_EQ(waited, c.waited);
    const int shown = c.first == EWOULDBLOCK ? c.then : c.first;
    EXPECT_EQ(lock.Error(), "cannot lock " + dir + ": " + std::strerror(shown));
  }
  const ryxtool::DirectoryLock missing(tree.Path("none"));
  EXPECT_FALSE(missing.Held());
  EXPECT_FALSE(missing.Unsupported());
}

// A rename would put a regular file where a device or a pipe was (as root,
// "-o /dev/full" once replaced the device node): such a target is written
// where it is, as a shell's ">" would, and refused when the content must be
// verified before it lands.
TEST(AtomicReplaceTest, WritesThroughAPipeAndNeverReplacesIt) {
  TempTree tree;
  const std::string fifo = tree.Path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is already there, so that opening for writing never waits.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string error;
  EXPECT_TRUE(ryxtool::WriteFileAtomically(fifo, "through", error)) << error;
  char got[16] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "through");
  const auto accept = [](const std::string&, std::string&) { return true; };
  EXPECT_FALSE(ryxtool::WriteFileAtomically(fifo, "x", error, accept));
  EXPECT_EQ(error, "cannot write " + fifo + ": not a regular file");
  close(reader);
  struct stat st {};
  ASSERT_EQ(stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Names(tree.Root()), std::vector<std::string>{"pipe"});
}

TEST(TextCharsetTest, ConvertsAndRefusesWhatCannotBeRepresented) {
  std::string out, error;
  ASSERT_TRUE(ryxtool::ConvertText("Grüß", "UTF-8", "ISO-8859-1", out, error));
  EXPECT_EQ(out, "Gr\xFC\xDF");
  // The same string is input and output here, so the conversion must not clear its output before
  // it has read the input.
  ASSERT_TRUE(ryxtool::ConvertText(out, "ISO-8859-1", "UTF-8", out, error));
  EXPECT_EQ(out, "Grüß");
  // ISO-8859-1 has no euro sign: the conversion has to fail instead of putting a substitute in its
  // place.
  EXPECT_FALSE(ryxtool::ConvertText("5 €", "UTF-8", "ISO-8859-1", out, error));
  EXPECT_NE(error.find("cannot be written in ISO-8859-1"), std::string::npos);
  EXPECT_FALSE(
      ryxtool::ConvertText("x", "UTF-8", "NO-SUCH-CHARSET", out, error));
  EXPECT_TRUE(ryxtool::IsUtf8Charset("utf8"));
}

}  // namespace
