// SPDX-License-Identifier: Apache-2.0
// The log is opened once per process; CTest runs every test case in a
// process of its own, so each case here sees a closed log at its start.
#include "common/diagnostics_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <locale>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/host_descriptor.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::ChildResult;
using ryx::test::HostFile;
using ryx::test::ReadFile;
using ryx::test::RunChild;
using ryx::test::TempTree;

// Groups digits by threes with ",", as many national locales do.
class GroupingPunct : public std::numpunct<char> {
 protected:
  char do_thousands_sep() const override { return ','; }
  // The string holds the number 3 as a character, not the digit "3": groups of three.
  std::string do_grouping() const override { return "\3"; }
};

// The locale owns the facet and deletes it with its last copy, so nobody else may delete it.
std::locale GroupingLocale() {
  return std::locale(std::locale::classic(), new GroupingPunct);
}

TEST(DiagnosticsLogTest, FirstLineCreatesLogDirectoryAndFixesTheLocation) {
  TempTree tree;
  TempTree other;
  // Holds only in a process that has not logged yet; otherwise the directory given below would
  // have no effect.
  ASSERT_EQ(s_LogStream, nullptr);
  WriteLogLine(tree.Root(), "No \"", "FR (MyApp)",
               "\" files found, trying EN.");
  // The log is already open, so the other root is ignored. A null text part writes nothing, which
  // leaves "part42end".
  WriteLogLine(other.Root(), "part", 42, static_cast<const char*>(nullptr),
               "end");
  struct stat st;
  ASSERT_EQ(stat(tree.Path("log").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(ReadFile(tree.Path("log/translate.log")),
            "No \"FR (MyApp)\" files found, trying EN.\npart42end\n");
  EXPECT_EQ(ReadFile(other.Path("log/translate.log")), "");
}

TEST(DiagnosticsLogTest, AppendsToAnExistingLog) {
  TempTree tree;
  // Also shows that a log directory which already exists is accepted.
  tree.WriteFile("log/translate.log", "earlier\n");
  WriteLogLine(tree.Root(), "later");
  EXPECT_EQ(ReadFile(tree.Path("log/translate.log")), "earlier\nlater\n");
}

TEST(DiagnosticsLogTest, LogDirectoryThatCannotBeMadeGivesFileInTheRoot) {
  TempTree tree;
  // A plain file with the name of the directory makes creating it fail, whatever rights the test
  // runs with.
  tree.WriteFile("log", "a file where the directory would go");
  WriteLogLine(tree.Root(), "line");
  EXPECT_EQ(ReadFile(tree.Path("translate.log")), "line\n");
}

TEST(DiagnosticsLogTest, FileThatCannotBeOpenedGivesStandardOutputForGood) {
  TempTree tree;
  tree.WriteFile("log", "not a directory");
  tree.MakeDir("translate.log");  // a directory cannot be opened for writing
  testing::internal::CaptureStdout();
  WriteLogLine(tree.Root(), "first");
  WriteLogLine(tree.Root(), "second");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "first\nsecond\n");
  // The fallback is remembered in the stream pointer: the second line does not try the file again.
  EXPECT_EQ(s_LogStream, &std::cout);
}

TEST(DiagnosticsLogTest, EmptyDirectoryMeansCurrentDirectory) {
  TempTree tree;
  // The current directory belongs to the whole process, so it is put back once the line is
  // written, before the tree is removed.
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(tree.Root());
  WriteLogLine("", "here");
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadFile(tree.Path("log/translate.log")), "here\n");
}

TEST(DiagnosticsLogTest, ConcurrentLinesAreNeverInterleaved) {
  TempTree tree;
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes it while the threads run. No
    // line is written beforehand, so the threads also race to open the log.
    threads.emplace_back([&tree, t] {
      for (int i = 0; i < kLines; ++i) {
        WriteLogLine(tree.Root(), "thread ", t, " line ", i, " end");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::string log = ReadFile(tree.Path("log/translate.log"));
  std::size_t lines = 0;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    const std::string line = log.substr(start, end - start);
    EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - 4), " end") << line;
    ++lines;
    start = end + 1;
  }
  // Lines run together would lower the count of 1600, and stray line feeds would raise it; the
  // checks in the loop catch text mixed within a line.
  EXPECT_EQ(lines, static_cast<std::size_t>(kThreads * kLines));
}

// The log's descriptor number, or -1 when no descriptor names `path`.
int LogDescriptor(const std::string& path) {
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error) == path) {
      return std::stoi(entry.path().filename().string());
    }
  }
  return -1;
}

// What happens between two lines, to the log's descriptor (a host closes
// what it did not open and opens its own files under the numbers) or to the
// log file itself.
struct BetweenLinesCase {
  const char* name;
  // Given the tree, the log's path and its descriptor number; returns the
  // host's descriptor left under the number, or -1. Null: the host closes
  // the number and opens a file of its own under it (HostFile).
  std::function<int(TempTree&, const std::string&, int)> happen;
  const char* logAfter;  // the log file's content after the second line
};

int OpenUnder(const std::string& path, int flags, int number) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
  EXPECT_GE(fd, 0) << path;
  if (fd != number) {
    EXPECT_EQ(::dup3(fd, number, O_CLOEXEC), number);
    ::close(fd);
  }
  return number;
}

const BetweenLinesCase kBetweenLinesCases[] = {
    {"NumberClosed",
     [](TempTree&, const std::string&, int fd) {
       ::close(fd);
       return -1;
     },
     "first\nsecond\n"},
    {"NumberTakenByAHostFile", nullptr, "first\nsecond\n"},
    // A descriptor of the log file itself, but not one for appending: a
    // write through it would overwrite the log's first line.
    {"NumberTakenByTheHostReadingTheLog",
     [](TempTree&, const std::string& log, int fd) {
       ::close(fd);
       return OpenUnder(log, O_RDWR, fd);
     },
     "first\nsecond\n"},
    {"LogRemoved",
     [](TempTree&, const std::string& log, int) {
       std::filesystem::remove(log);
       return -1;
     },
     "second\n"},
    {"LogRenamedAway",
     [](TempTree&, const std::string& log, int) {
       std::filesystem::rename(log, log + ".1");
       return -1;
     },
     "second\n"},
    {"LogDirectoryRemoved",
     [](TempTree& tree, const std::string&, int) {
       std::filesystem::remove_all(tree.Path("log"));
       return -1;
     },
     "second\n"},
};

class BetweenLinesTest : public testing::TestWithParam<BetweenLinesCase> {};

TEST_P(BetweenLinesTest, TheNextLineReachesTheLogAndNothingElse) {
  const BetweenLinesCase& c = GetParam();
  TempTree tree;
  const std::string log = tree.Path("log/translate.log");
  WriteLogLine(tree.Root(), "first");
  const int fd = LogDescriptor(log);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
  std::unique_ptr<HostFile> file;
  int host = -1;
  if (c.happen) {
    host = c.happen(tree, log, fd);
  } else {
    file = std::make_unique<HostFile>(fd, tree.Path("host"));
  }
  WriteLogLine(tree.Root(), "second");
  EXPECT_EQ(ReadFile(log), c.logAfter);
  if (file) {
    EXPECT_EQ(file->Untouched(), "");
  }
  if (host >= 0) {
    // Still open, on the host's file, where the host left it.
    EXPECT_NE(::fcntl(host, F_GETFD), -1);
    EXPECT_EQ(::lseek(host, 0, SEEK_CUR), 0);
    ::close(host);
  }
  // One descriptor of the log stays, the one the second line went through.
  WriteLogLine(tree.Root(), "third");
  EXPECT_EQ(ReadFile(log), std::string(c.logAfter) + "third\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, BetweenLinesTest,
                         testing::ValuesIn(kBetweenLinesCases),
                         [](const testing::TestParamInfo<BetweenLinesCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(DiagnosticsLogTest, ControlCharactersAreEscapedSoOneEventIsOneLine) {
  TempTree tree;
  struct Case {
    // A std::string and not a C string, because one value contains a NUL.
    std::string value;
    std::string logged;
  };
  // Line feed, carriage return and tab get their short escapes; other control characters, 7F
  // included, become \x and two lower-case hex digits. Backslashes and bytes from 80 up pass
  // unchanged, so a logged \n may also have been typed as two characters.
  const Case cases[] = {
      // Values without control characters are written as they are.
      {"Plain key", "Plain key"},
      {"back\\slash \"q\" caf\xC3\xA9 \xFF",
       "back\\slash \"q\" caf\xC3\xA9 \xFF"},
      {"", ""},
      {"forged\nFR (App) key not found: x",
       "forged\\nFR (App) key not found: x"},
      {"a\r\nb\tc", "a\\r\\nb\\tc"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"end\n", "end\\n"},
  };
  std::string expected;
  for (const Case& c : cases) {
    WriteLogLine(tree.Root(), "FR (App) key not found: ", c.value);
    expected += "FR (App) key not found: " + c.logged + "\n";
  }
  // Every kind of text part goes the same way.
  WriteLogLine(tree.Root(), "1\n", std::string_view("2\n"), std::string("3\n"));
  // The line feeds inside the three parts are escaped; only the last one, which ends the line, is
  // real.
  expected += "1\\n2\\n3\\n\n";
  EXPECT_EQ(ReadFile(tree.Path("log/translate.log")), expected);
}

TEST(DiagnosticsLogTest, NumbersArePlainDecimalWhateverTheGlobalLocale) {
  TempTree tree;
  // The log's file stream is made after the host chose its locale.
  const std::locale previous = std::locale::global(GroupingLocale());
  // Under the grouping locale a plain stream would print 1,234,567. The smallest int64_t is
  // included because its magnitude does not fit the type, so negating it would overflow.
  WriteLogLine(tree.Root(), "at line #", int64_t{1234567}, ": ", -1234, " ",
               std::numeric_limits<int64_t>::min(), " ",
               std::numeric_limits<uint64_t>::max(), " ", 0u);
  std::locale::global(previous);
  EXPECT_EQ(
      ReadFile(tree.Path("log/translate.log")),
      "at line #1234567: -1234 -9223372036854775808 18446744073709551615 0\n");
}

TEST(DiagnosticsLogTest, NumbersIgnoreTheLocaleOfStandardOutput) {
  TempTree tree;
  // With "log" a file and "translate.log" a directory, neither location can be opened and the line
  // goes to standard output.
  tree.WriteFile("log", "not a directory");
  tree.MakeDir("translate.log");
  const std::locale previous = std::cout.imbue(GroupingLocale());
  testing::internal::CaptureStdout();
  WriteLogLine(tree.Root(), "at line #", 1234, ": x");
  const std::string out = testing::internal::GetCapturedStdout();
  // The old locale is put back before the check, so that it is restored even if the check fails.
  std::cout.imbue(previous);
  EXPECT_EQ(out, "at line #1234: x\n");
}

// The log as a host process sees it: the probe, laid out with a resource
// directory below <tree>/opt/app, writes its log to <tree>/opt/app/log.
class LogProcessTest : public testing::Test {
 protected:
  // Greeting is "Bonjour" on the dictionary side and "Salut" on the bundle side, so the output
  // shows which of the two answered.
  LogProcessTest() {
    m_Tree.WriteFile("opt/app/resources/FR/MyApp.lang",
                     "Name fr\n\nKey Greeting\nValue Bonjour\n");
    m_Tree.WriteFile("opt/app/resources/App_fr.properties", "Greeting=Salut\n");
    m_Exe = m_Tree.CopyExecutable(ryx::test::ProbePath(), "opt/app/bin/probe");
  }
  // The child runs in a directory outside opt/app; that the log still appears there shows its
  // place comes from the probe's location and not from the current directory.
  ChildResult Probe(const std::vector<std::string>& args,
                    const std::string& cwd = "cwd") {
    std::vector<std::string> argv{m_Exe};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunChild(argv, {}, m_Tree.MakeDir(cwd));
  }
  std::string Log() const {
    return ReadFile(m_Tree.Path("opt/app/log/translate.log"));
  }

  TempTree m_Tree;
  std::string m_Exe;
};

TEST_F(LogProcessTest, LineNumbersArePlainDecimalUnderAHostGroupingLocale) {
  // The bad line is line 1234: four lines of entries, then blank ones.
  m_Tree.WriteFile("opt/app/resources/FR/MyApp.lang",
                   "Name fr\n\nKey Greeting\nValue Bonjour\n" +
                       std::string(1229, '\n') + "nonsense here\n");
  // The commands share one process, so the grouping set by the first is in force when the second
  // reports the bad line. Four line feeds and 1229 more put that line at 1234.
  const ChildResult r =
      Probe({"grouping", "--", "dict", "MyApp", "fr", "-", "Greeting"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=FR country= inc=1\nGreeting=Bonjour\n");
  EXPECT_EQ(
      Log(),
      "Unrecognized text in FR/MyApp.lang at line #1234: nonsense here\n");
}

// Keys forwarded from a user cannot write lines of their own, on either side.
TEST_F(LogProcessTest, AKeyWithALineFeedStaysOnOneLine) {
  // Each key carries a line feed followed by text that imitates a log entry. Both stay within the
  // line of the real event, with the line feed written as an escape.
  const ChildResult r = Probe(
      {"dict", "MyApp", "fr", "-", "x\nFR (MyApp) key not found: forged", "--",
       "bundle", "App", "fr", "y\r\n/etc/passwd key not found: \x1b[8m"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Log(),
            "FR (MyApp) key not found: x\\nFR (MyApp) key not found: forged\n" +
                m_Tree.Path("opt/app/resources/App_fr.properties") +
                " key not found: y\\r\\n/etc/passwd key not found: \\x1b[8m\n");
}

// With the log fallen back to standard output, which is full and set by the
// host to throw on failure, lookups still answer and the process goes on.
TEST_F(LogProcessTest, AFailedWriteToStandardOutputNeverReachesTheCaller) {
  m_Tree.WriteFile("opt/app/log", "not a directory");
  m_Tree.MakeDir("opt/app/translate.log");
  // The order matters: the stream must throw and be full before the first lookup logs. "Missing"
  // comes before "Greeting" on both sides, so a failed write precedes a lookup that must still
  // succeed.
  const ChildResult r =
      Probe({"coutexceptions", "--", "stdoutfull", "--", "dict", "MyApp", "fr",
             "-", "Missing", "Greeting", "--", "bundle", "App", "fr", "Missing",
             "Greeting"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "translator app=MyApp iso=FR country= "
            "inc=1\nMissing=(null)\nGreeting=Bonjour\n"
            "translator app=App iso=fr country= "
            "inc=0\nMissing=(null)\nGreeting=Salut\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(LogProcessTest, LogDirectoryAndFileAreWritableByTheOwnerOnly) {
  // The program asks for 0755 and 0644, and the umask takes bits away: 0755 without 027 is 0750,
  // and 0644 without 027 is 0640.
  const std::map<std::string, std::pair<unsigned, unsigned>> cases = {
      {"0", {0755, 0644}}, {"027", {0750, 0640}}, {"077", {0700, 0600}}};
  for (const auto& [umask, modes] : cases) {
    SCOPED_TRACE("umask " + umask);
    // Modes are set when a file is created, so a log left by the previous round would keep its old
    // ones.
    std::filesystem::remove_all(m_Tree.Path("opt/app/log"));
    // The umask is set inside the child and leaves the test process alone. The missing key is
    // there to make the child write, and so create, the log.
    const ChildResult r =
        Probe({"umask", umask, "--", "dict", "MyApp", "fr", "-", "Missing"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    struct stat st;
    ASSERT_EQ(stat(m_Tree.Path("opt/app/log").c_str(), &st), 0);
    // The mask drops the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(st.st_mode & 07777, modes.first);
    ASSERT_EQ(stat(m_Tree.Path("opt/app/log/translate.log").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, modes.second);
  }
  // The file made directly in the base when "log" cannot be made, too.
  std::filesystem::remove_all(m_Tree.Path("opt/app/log"));
  m_Tree.WriteFile("opt/app/log", "not a directory");
  ASSERT_EQ(Probe({"umask", "0", "--", "dict", "MyApp", "fr", "-", "Missing"})
                .exitCode,
            0);
  struct stat st;
  ASSERT_EQ(stat(m_Tree.Path("opt/app/translate.log").c_str(), &st), 0);
  // With umask 0 nothing is taken away, so 0644 is the mode the program itself asks for here too.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

}  // namespace
