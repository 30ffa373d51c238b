// SPDX-License-Identifier: Apache-2.0
// The platform services of libryi18n, on real files and directories.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ryi18n.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::TempTree;

// One row of the trim table: the input, the ends to strip and the text that must remain.
struct TrimCase {
  const char* text;
  int mode;
  const char* expected;
};

TEST(PlatformTest, TrimRemovesAsciiWhiteSpaceAtTheChosenEnds) {
  const TrimCase cases[] = {
      {"  Key  ", kRyTrimBoth, "Key"},
      {"\t\r\n\v\f x \r\n", kRyTrimBoth, "x"},
      {"  x  ", kRyTrimLeading, "x  "},
      {"  x  ", kRyTrimTrailing, "  x"},
      {"   ", kRyTrimBoth, ""},
      {"", kRyTrimBoth, ""},
      // A no-break space (C2 A0) is text, not white space.
      {"\xC2\xA0x\xC2\xA0", kRyTrimBoth, "\xC2\xA0x\xC2\xA0"},
  };
  for (const TrimCase& c : cases) {
    // The literal is copied into a std::string so that the call gets writable storage, and so that
    // the range checks below have a known buffer to compare against.
    std::string buffer = c.text;
    const char* trimmed = RyUTF8Trim(buffer.data(), c.mode, 0, nullptr);
    EXPECT_STREQ(trimmed, c.expected) << '"' << c.text << '"';
    // The result must point into the caller's own buffer. The upper bound is inclusive because an
    // input of nothing but spaces trims to "", which may be the terminator at data() + size().
    EXPECT_GE(trimmed, buffer.data());
    EXPECT_LE(trimmed, buffer.data() + buffer.size());
  }
  EXPECT_EQ(RyUTF8Trim(nullptr, kRyTrimBoth, 0, nullptr), nullptr);
  std::string extra = "--x--";
  // The last argument names further characters to strip: with "-", "--x--" becomes "x". The rows
  // above pass null there and lose white space only.
  EXPECT_STREQ(RyUTF8Trim(extra.data(), kRyTrimBoth, 0, "-"), "x");
}

TEST(PlatformTest, UpperCaseMapsUnicodeLettersAndKeepsBadBytes) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr", "FR"},
      {"zh-Hant_tw", "ZH-HANT_TW"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},  // été -> ÉTÉ
      {"\xFF"
       "a\xC3",
       "\xFF"
       "A\xC3"},  // invalid bytes kept
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    CRyUTF8ToUpper upper(text);
    EXPECT_STREQ(upper.text(), expected);
    // The converted text may live in a separately allocated buffer, which m_IsDynamic tells. The
    // test releases it itself, and only after the last use of text().
    if (upper.m_IsDynamic) freeDynamicBuffer(upper.m_Dynamic);
  }
  CRyUTF8ToUpper none(nullptr);
  // Null stays null, whereas the empty string in the table gives an empty string; callers can tell
  // the two apart.
  EXPECT_EQ(none.text(), nullptr);
  const std::string longText(10000, 'a');
  CRyUTF8ToUpper big(longText.c_str());
  // Ten thousand bytes must be enough to need the allocated buffer. The assertion stops the test
  // here otherwise, so m_Dynamic is not freed unless it was set.
  ASSERT_TRUE(big.m_IsDynamic);
  EXPECT_EQ(std::string(big.text()), std::string(10000, 'A'));
  freeDynamicBuffer(big.m_Dynamic);
}

// One holder is asked for a short, a long, an unset, again a short and a null name in turn. Each
// result is compared before the next set(), so the test does not rely on an earlier pointer
// outliving a later call.
TEST(PlatformTest, EnvironmentHolderServesSeveralNames) {
  const std::string longValue(5000, 'v');
  setenv("RYX_TEST_SHORT", "short", 1);
  setenv("RYX_TEST_LONG", longValue.c_str(), 1);
  unsetenv("RYX_TEST_UNSET");
  CRyGetEnv env;
  EXPECT_STREQ(env.set("RYX_TEST_SHORT"), "short");
  EXPECT_EQ(std::string(env.set("RYX_TEST_LONG")), longValue);
  EXPECT_TRUE(env.m_IsDynamic);
  EXPECT_EQ(env.set("RYX_TEST_UNSET"), nullptr);
  EXPECT_STREQ(env.set("RYX_TEST_SHORT"), "short");
  EXPECT_EQ(env.set(nullptr), nullptr);
  // The flag is read after the last set(), so a single release covers whatever buffer the holder
  // still has at the end.
  if (env.m_IsDynamic) freeDynamicBuffer(env.m_Dynamic);
}

TEST(PlatformTest, ExecutablePathIsAbsolute) {
  CRyExecutablePath path;
  ASSERT_NE(path.text(), nullptr);
  EXPECT_EQ(path.text()[0], '/');
  // This ties the test to its program's name: the path of the binary or of a directory above it
  // must contain "platform_test".
  EXPECT_NE(std::string(path.text()).find("platform_test"), std::string::npos);
  if (path.m_IsDynamic) freeDynamicBuffer(path.m_Dynamic);
}

// Records the entries in the order of the calls, so that comparing the vector checks order as well
// as content. The name is copied into a std::string and stays valid after the traversal. It
// returns true for each entry, and the tests then expect the complete directory.
class Collector final : public CRyTraverseCallback {
 public:
  bool process(const char* name, bool isDirectory) override {
    entries.emplace_back(name, isDirectory);
    return true;
  }
  std::vector<std::pair<std::string, bool>> entries;
};

TEST(PlatformTest, TraversalReportsEntriesInNameOrderWithoutDescending) {
  TempTree tree;
  tree.WriteFile("b.properties", "");
  tree.WriteFile("A.properties", "");
  tree.WriteFile("sub/inner.properties", "");
  // A relative link target is resolved from the link's own directory, so "sub" and "b.properties"
  // below mean the entries of this tree. This one resolves to nothing and must still be reported,
  // as a non-directory.
  symlink("missing-target", tree.Path("dangling").c_str());
  symlink("sub", tree.Path("link-to-dir").c_str());
  symlink("b.properties", tree.Path("link-to-file").c_str());
  symlink("link-to-dir", tree.Path("link-to-link-to-dir").c_str());
  ASSERT_EQ(mkfifo(tree.Path("pipe").c_str(), 0600), 0);
  Collector collector;
  EXPECT_EQ(RyTraverseDirectory(tree.Root().c_str(), &collector), 0);
  // Links are followed: only those ending at a directory count as one.
  const std::vector<std::pair<std::string, bool>> expected = {
      {"A.properties", false}, {"b.properties", false},
      {"dangling", false},     {"link-to-dir", true},
      {"link-to-file", false}, {"link-to-link-to-dir", true},
      {"pipe", false},         {"sub", true}};
  // Absent from the list is "inner.properties", which would show up if the traversal went down
  // into "sub" or through a link to it. "A" comes before "b" because the order is by byte value,
  // 0x41 before 0x62.
  EXPECT_EQ(collector.entries, expected);

  Collector none;
  EXPECT_EQ(RyTraverseDirectory(tree.Path("missing").c_str(), &none), -1);
  // A directory that can't be read must fail before the callback is called at all.
  EXPECT_TRUE(none.entries.empty());
}

TEST(PlatformTest, TraversalOrdersNamesByAllTheirBytes) {
  // Names equal in their first sixteen bytes and beyond, a name that begins
  // another, and bytes above 0x7F, which order after ASCII.
  const std::vector<std::string> sorted = {"App",
                                           "App_de.properties",
                                           "App_de.properties.old",
                                           "App_de.propertiez",
                                           "App_de_CH.properties",
                                           "Long_bundle_name_fr-CA.properties",
                                           "Long_bundle_name_fr.properties",
                                           "Long_bundle_name_fr_CA.properties",
                                           "Z",
                                           "\xC3\xA9t\xC3\xA9_fr.properties",
                                           "\xC3\xA9t\xC3\xA9_fr.propertiesx"};
  TempTree tree;
  // The files are created last name first, so a traversal that merely returned them in creation
  // order would fail.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    tree.WriteFile(*it, "");
  }
  Collector collector;
  ASSERT_EQ(RyTraverseDirectory(tree.Root().c_str(), &collector), 0);
  std::vector<std::string> names;
  for (const auto& entry : collector.entries) names.push_back(entry.first);
  EXPECT_EQ(names, sorted);
}

TEST(PlatformTest, TraversalOrdersManyNamesAsStrcmpDoes) {
  // Names that differ in every byte of the sort's sixteen-byte head and
  // beyond it, share long prefixes, begin one another and hold bytes above
  // 0x7F: pseudo-random names of 1 to 40 bytes from a small alphabet, more
  // of them than one directory read returns.
  std::set<std::string> names;
  // The fixed start value gives the same names on every run, so a failure can be repeated. The
  // unsigned 32-bit arithmetic wraps around by definition.
  uint32_t state = 12345;
  const char alphabet[] = {'a', 'b', '_', '.', '\x01', '\x7f', '\x80', '\xff'};
  while (names.size() < 3000) {
    state = state * 1103515245u + 12345u;
    const std::size_t length = 1 + (state >> 16) % 40;
    // Names of 20 bytes or more start with the shared prefix, which is itself 23 bytes long. The
    // resize cuts it for lengths 20 to 22, so those names are beginnings of the longer ones; a
    // length of 30 keeps all 23 and adds 7 drawn bytes. Shorter names are drawn entirely from the
    // alphabet.
    std::string name(length >= 20 ? "shared_prefix_of_twenty" : "");
    name.resize(std::min<std::size_t>(name.size(), length));
    while (name.size() < length) {
      state = state * 1103515245u + 12345u;
      // The shift comes before the remainder because the lowest bits of such a generator repeat
      // after a few steps. The alphabet holds neither "/" nor a zero byte, which a file name can't
      // contain.
      name += alphabet[(state >> 16) % sizeof alphabet];
    }
    // "." and ".." exist in every directory and can't be created as files. The set drops
    // duplicates, so the loop runs until there are 3000 distinct names.
    if (name != "." && name != "..") names.insert(name);
  }
  TempTree tree;
  for (const std::string& name : names) tree.WriteFile(name, "");
  Collector collector;
  ASSERT_EQ(RyTraverseDirectory(tree.Root().c_str(), &collector), 0);
  std::vector<std::string> reported;
  for (const auto& entry : collector.entries) reported.push_back(entry.first);
  // std::set orders std::string by its bytes compared as unsigned, as strcmp.
  EXPECT_EQ(reported, std::vector<std::string>(names.begin(), names.end()));
}

TEST(PlatformTest, OnlyRegularFilesOpenForReading) {
  TempTree tree;
  const std::string file = tree.WriteFile("f.lang", "text");
  const std::string dir = tree.MakeDir("d.lang");
  const std::string fifo = tree.Path("p.lang");
  // A plain blocking open of a FIFO for reading waits for a writer. None exists here, so such an
  // open would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& [path, opens] : std::vector<std::pair<std::string, bool>>{
           {file, true},
           {dir, false},
           {fifo, false},
           {tree.Path("missing"), false}}) {
    std::ifstream in;
    RyIfstreamOpen(in, path.c_str(), std::ios_base::in);
    EXPECT_EQ(!in.fail() && !in.bad(), opens) << path;
  }
}

// The stream is opened in full, as by its own open: whoever goes on through
// is_open, rdbuf, close, a move or its locale finds the file and the stream
// as they would be.
TEST(PlatformTest, InputStreamIsOpenAsByItsOwnOpen) {
  TempTree tree;
  const std::string path = tree.WriteFile("f.txt", "one\ntwo\nthree\n");
  std::ifstream in;
  // The locale takes ownership of the new facet and deletes it. Having a facet of its own makes it
  // unequal to the classic locale, so the comparison after opening shows that the imbued locale
  // survived.
  const std::locale imbued(std::locale::classic(), new std::numpunct<char>);
  in.imbue(imbued);
  ASSERT_EQ(RyIfstreamOpen(in, path.c_str(), std::ios_base::in), 0);
  EXPECT_TRUE(in.is_open());
  EXPECT_TRUE(in.rdbuf()->getloc() == imbued);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "one");
  // The move happens in mid-file, after one line: the new stream must take over the buffered text
  // and the position, and go on with "two".
  std::ifstream moved(std::move(in));
  std::getline(moved, line);
  EXPECT_EQ(line, "two");
  std::ostringstream rest;
  rest << moved.rdbuf();
  EXPECT_EQ(rest.str(), "three\n");
  moved.close();
  EXPECT_FALSE(moved.fail());
  EXPECT_FALSE(moved.is_open());

  // From the end with ate; a stream already open is refused, as its own
  // open refuses it, and keeps reading its file.
  std::ifstream atEnd;
  ASSERT_EQ(RyIfstreamOpen(atEnd, path.c_str(),
                           std::ios_base::in | std::ios_base::ate),
            0);
  // The file is 14 bytes long: 4 for "one\n", 4 for "two\n" and 6 for "three\n".
  EXPECT_EQ(atEnd.tellg(), std::streampos(14));
  std::ifstream twice;
  ASSERT_EQ(RyIfstreamOpen(twice, path.c_str(), std::ios_base::in), 0);
  EXPECT_EQ(RyIfstreamOpen(twice, path.c_str(), std::ios_base::in), -1);
  EXPECT_TRUE(twice.fail());
  // The refused open leaves the fail state set, and getline would extract nothing until it is
  // cleared.
  twice.clear();
  std::getline(twice, line);
  EXPECT_EQ(line, "one");
}

TEST(PlatformTest, OutputStreamWritesAsItsModeSays) {
  TempTree tree;
  struct Case {
    std::ios_base::openmode mode;
    const char* content;  // after writing "new\n" over "old\n"
  };
  // In and out together open the file without emptying it. The content is still "new\n" because
  // its 4 bytes exactly cover the 4 of "old\n".
  const Case cases[] = {
      {std::ios_base::out, "new\n"},
      {std::ios_base::out | std::ios_base::trunc, "new\n"},
      {std::ios_base::app, "old\nnew\n"},
      {std::ios_base::out | std::ios_base::app, "old\nnew\n"},
      {std::ios_base::in | std::ios_base::out, "new\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from the old content again, so no case sees what the one before it wrote.
    const std::string path = tree.WriteFile("out.txt", "old\n");
    std::ofstream out;
    ASSERT_EQ(RyOfstreamOpen(out, path.c_str(), c.mode), 0) << c.content;
    out << "new\n";
    // Closing flushes the buffer, so it must come before the file is read back, and a failed write
    // shows in fail() afterwards.
    out.close();
    EXPECT_FALSE(out.fail());
    EXPECT_EQ(ryx::test::ReadFile(path), c.content) << c.mode;
  }
  // A mode that the stream's own open refuses.
  std::ofstream refused;
  EXPECT_EQ(RyOfstreamOpen(refused, tree.Path("out.txt").c_str(),
                           std::ios_base::out | std::ios_base::in |
                               std::ios_base::app | std::ios_base::trunc),
            -1);
  EXPECT_TRUE(refused.fail());
}

TEST(PlatformTest, StatAndMakeDir) {
  TempTree tree;
  struct stat st;
  EXPECT_EQ(RyStat(tree.Root().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(RyStat(tree.Path("missing").c_str(), &st), -1);
  EXPECT_EQ(RyStat(nullptr, &st), -1);
  // The modification time comes with its nanoseconds.
  const std::string file = tree.WriteFile("f", "x");
  // The first entry is the access time, the second the modification time. They differ only in
  // their nanoseconds, so 750000000 below can come only from the second.
  const timespec times[2] = {{1000000000, 250000000}, {1000000000, 750000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  ASSERT_EQ(RyStat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
  EXPECT_EQ(st.st_mtim.tv_nsec, 750000000);
  EXPECT_EQ(RyMakeDir(tree.Path("new").c_str(), 0777), 0);
  EXPECT_NE(RyMakeDir(tree.Path("new").c_str(), 0777), 0);
  // Only the last part of a path is created: "no" does not exist, so the call must fail.
  EXPECT_NE(RyMakeDir(tree.Path("no/parent").c_str(), 0777), 0);
}

TEST(PlatformTest, AdministratorLocaleFromVariableOrFile) {
  TempTree tree;
  const std::string file =
      tree.WriteFile("admin-locale", "  fr_CA \nignored\n");
  const std::string bad = tree.WriteFile("bad-locale", "fr/../../etc\n");
  struct Case {
    const char* variable;
    std::string file;
    const char* expected;
  };
  // A variable with text wins over the file, and an unset or empty one leaves the choice to the
  // file. "en US" is refused without falling back, though its file holds a valid locale. From the
  // file, the first line counts, without its surrounding spaces.
  const Case cases[] = {
      {"de-CH", file, "de-CH"}, {nullptr, file, "fr_CA"},
      {"", file, "fr_CA"},      {nullptr, tree.Path("missing"), nullptr},
      {nullptr, bad, nullptr},  {"en US", file, nullptr},
  };
  for (const Case& c : cases) {
    if (c.variable) {
      setenv("RYI18N_ADMIN_LOCALE", c.variable, 1);
    } else {
      unsetenv("RYI18N_ADMIN_LOCALE");
    }
    setenv("RYI18N_ADMIN_LOCALE_FILE", c.file.c_str(), 1);
    const char* locale = RyGetAdminLocale();
    if (c.expected == nullptr) {
      EXPECT_EQ(locale, nullptr) << (c.variable ? c.variable : "(unset)");
    } else {
      EXPECT_STREQ(locale, c.expected);
    }
  }
}

TEST(PlatformTest, OutputStreamCreatesAMissingFileWithTheGivenMode) {
  TempTree tree;
  ::umask(022);
  std::ofstream fresh;
  // The umask takes its bits from the requested mode: 0660 without 022 leaves the 0640 checked
  // below.
  EXPECT_EQ(RyOfstreamOpen(fresh, tree.Path("fresh").c_str(),
                           std::ios_base::app, 0660),
            0);
  fresh << "x";
  fresh.close();
  // An existing file keeps its mode and its content; the stream appends.
  const std::string kept = tree.WriteFile("kept", "old\n");
  // The mode is set explicitly and differs from the 0644 requested next, so a change made by
  // opening would be seen.
  ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
  std::ofstream existing;
  EXPECT_EQ(RyOfstreamOpen(existing, kept.c_str(), std::ios_base::app, 0644),
            0);
  existing << "new\n";
  existing.close();
  struct stat st;
  ASSERT_EQ(::stat(tree.Path("fresh").c_str(), &st), 0);
  // The mask removes the file type from st_mode and keeps the permission and special bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ryx::test::ReadFile(kept), "old\nnew\n");
  std::ofstream none;
  EXPECT_NE(RyOfstreamOpen(none, tree.Path("no/parent").c_str(),
                           std::ios_base::app, 0644),
            0);
  EXPECT_NE(RyOfstreamOpen(none, nullptr, std::ios_base::app, 0644), 0);
}

// Administrators write the locale as the system's locale variables are
// written; only the language and the country reach the library.
TEST(PlatformTest, AdministratorLocaleLosesCharacterSetAndModifier) {
  TempTree tree;
  struct Case {
    const char* written;
    const char* expected;
  };
  // The name ends at the first "." or "@", so "de_DE.ISO-8859-15@euro" gives "de_DE". When nothing
  // stands before that character, the result is null and not an empty string.
  const Case cases[] = {
      {"fr_CA.UTF-8", "fr_CA"},
      {"fr.UTF-8", "fr"},
      {"fr_CA@euro", "fr_CA"},
      {"fr_CA.utf8", "fr_CA"},
      {"de_DE.ISO-8859-15@euro", "de_DE"},
      {"sr_RS@latin", "sr_RS"},
      {"fr_CA.", "fr_CA"},
      {"zh-Hant-TW", "zh-Hant-TW"},
      {"C.UTF-8", "C"},
      {".UTF-8", nullptr},
      {"@euro", nullptr},
  };
  unsetenv("RYI18N_ADMIN_LOCALE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // The file and the variable are read the same way.
    const std::string file =
        tree.WriteFile("admin-locale", std::string(c.written) + "\n");
    setenv("RYI18N_ADMIN_LOCALE_FILE", file.c_str(), 1);
    const char* fromFile = RyGetAdminLocale();
    setenv("RYI18N_ADMIN_LOCALE", c.written, 1);
    const char* fromVariable = RyGetAdminLocale();
    // The variable takes precedence over the file, so it must be gone before the file is read
    // again, below and in the next round.
    unsetenv("RYI18N_ADMIN_LOCALE");
    if (c.expected == nullptr) {
      EXPECT_EQ(fromFile, nullptr);
      EXPECT_EQ(fromVariable, nullptr);
    } else {
      EXPECT_STREQ(fromVariable, c.expected);
      EXPECT_STREQ(RyGetAdminLocale(), c.expected);  // the file again
    }
  }
}

}  // namespace
