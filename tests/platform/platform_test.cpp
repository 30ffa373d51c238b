// SPDX-License-Identifier: Apache-2.0
// The platform services of libryi18n, on real files and directories.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/kcmp.h>
#include <linux/seccomp.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ryi18n.h"
#include "support/host_descriptor.h"
#include "support/temp_tree.h"

namespace {

using ryx::test::HostFile;
using ryx::test::TempTree;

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
    std::string buffer = c.text;
    const char* trimmed = RyUTF8Trim(buffer.data(), c.mode, 0, nullptr);
    EXPECT_STREQ(trimmed, c.expected) << '"' << c.text << '"';
    EXPECT_GE(trimmed, buffer.data());
    EXPECT_LE(trimmed, buffer.data() + buffer.size());
  }
  EXPECT_EQ(RyUTF8Trim(nullptr, kRyTrimBoth, 0, nullptr), nullptr);
  std::string extra = "--x--";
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
    if (upper.m_IsDynamic) freeDynamicBuffer(upper.m_Dynamic);
  }
  CRyUTF8ToUpper none(nullptr);
  EXPECT_EQ(none.text(), nullptr);
  const std::string longText(10000, 'a');
  CRyUTF8ToUpper big(longText.c_str());
  ASSERT_TRUE(big.m_IsDynamic);
  EXPECT_EQ(std::string(big.text()), std::string(10000, 'A'));
  freeDynamicBuffer(big.m_Dynamic);
}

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
  if (env.m_IsDynamic) freeDynamicBuffer(env.m_Dynamic);
}

TEST(PlatformTest, ExecutablePathIsAbsolute) {
  CRyExecutablePath path;
  ASSERT_NE(path.text(), nullptr);
  EXPECT_EQ(path.text()[0], '/');
  EXPECT_NE(std::string(path.text()).find("platform_test"), std::string::npos);
  if (path.m_IsDynamic) freeDynamicBuffer(path.m_Dynamic);
}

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
  EXPECT_EQ(collector.entries, expected);

  Collector none;
  EXPECT_EQ(RyTraverseDirectory(tree.Path("missing").c_str(), &none), -1);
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
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    tree.WriteFile(*it, "");
  }
  Collector collector;
  ASSERT_EQ(RyTraverseDirectory(tree.Root().c_str(), &collector), 0);
  std::vector<std::string> names;
  for (const auto& entry : collector.entries) names.push_back(entry.first);
  EXPECT_EQ(names, sorted);
}

TEST(PlatformTest, OnlyRegularFilesOpenForReading) {
  TempTree tree;
  const std::string file = tree.WriteFile("f.lang", "text");
  const std::string dir = tree.MakeDir("d.lang");
  const std::string fifo = tree.Path("p.lang");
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

TEST(PlatformTest, StatAndMakeDir) {
  TempTree tree;
  struct stat st;
  EXPECT_EQ(RyStat(tree.Root().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(RyStat(tree.Path("missing").c_str(), &st), -1);
  EXPECT_EQ(RyStat(nullptr, &st), -1);
  EXPECT_EQ(RyMakeDir(tree.Path("new").c_str(), 0777), 0);
  EXPECT_NE(RyMakeDir(tree.Path("new").c_str(), 0777), 0);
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
  EXPECT_EQ(RyOfstreamOpen(fresh, tree.Path("fresh").c_str(),
                           std::ios_base::app, 0660),
            0);
  fresh << "x";
  fresh.close();
  // An existing file keeps its mode and its content; the stream appends.
  const std::string kept = tree.WriteFile("kept", "old\n");
  ASSERT_EQ(::chmod(kept.c_str(), 0600), 0);
  std::ofstream existing;
  EXPECT_EQ(RyOfstreamOpen(existing, kept.c_str(), std::ios_base::app, 0644),
            0);
  existing << "new\n";
  existing.close();
  struct stat st;
  ASSERT_EQ(::stat(tree.Path("fresh").c_str(), &st), 0);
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

// The change-notification wrappers on a real directory: what each change
// reports, under which name, and that an empty queue neither blocks nor
// reports anything.
TEST(PlatformWatchTest, ReportsChangesOfAWatchedDirectoryAndFile) {
  TempTree tree;
  const std::string file = tree.WriteFile("d/f.lang", "x");
  const int queue = RyWatchOpen();
  ASSERT_GE(queue, 0);
  EXPECT_NE(fcntl(queue, F_GETFD) & FD_CLOEXEC, 0);
  const int dir = RyWatchAdd(queue, tree.Path("d").c_str(),
                             kRyWatchNames | kRyWatchContent);
  const int self =
      RyWatchAdd(queue, file.c_str(), kRyWatchContent | kRyWatchSelf);
  ASSERT_GE(dir, 0);
  ASSERT_GE(self, 0);
  EXPECT_EQ(RyWatchAdd(queue, tree.Path("none").c_str(), kRyWatchNames), -1);

  struct Recorder final : CRyWatchCallback {
    std::vector<std::tuple<int, unsigned, std::string>> seen;
    void changed(int watch, unsigned kinds, const char* name) override {
      seen.emplace_back(watch, kinds, name);
    }
  } recorder;
  // The probe answers as the queue does, at every step.
  int held = -1;
  const int probe = RyWatchOpenProbe(queue, &held);
  ASSERT_GE(probe, 0);
  ASSERT_GE(held, 0);
  EXPECT_NE(fcntl(probe, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_NE(fcntl(held, F_GETFD) & FD_CLOEXEC, 0);
  EXPECT_EQ(RyWatchPending(queue), 0);
  EXPECT_EQ(RyWatchProbePending(probe), 0);
  EXPECT_EQ(RyWatchRead(queue, &recorder), 0);

  ryx::test::SetModificationTime(file, 1000000000);
  tree.WriteFile("d/g.lang", "y");
  EXPECT_EQ(RyWatchPending(queue), 1);
  EXPECT_EQ(RyWatchProbePending(probe), 1);
  EXPECT_EQ(RyWatchProbePending(probe), 1);  // asking reads nothing
  ASSERT_GT(RyWatchRead(queue, &recorder), 0);
  EXPECT_EQ(RyWatchPending(queue), 0);
  EXPECT_EQ(RyWatchProbePending(probe), 0);
  using Seen = std::tuple<int, unsigned, std::string>;
  const auto has = [&](const Seen& s) {
    return std::find(recorder.seen.begin(), recorder.seen.end(), s) !=
           recorder.seen.end();
  };
  EXPECT_TRUE(has(Seen{self, kRyWatchContent, ""}));
  EXPECT_TRUE(has(Seen{dir, kRyWatchContent, "f.lang"}));
  EXPECT_TRUE(has(Seen{dir, kRyWatchNames, "g.lang"}));

  recorder.seen.clear();
  EXPECT_EQ(RyWatchRemove(queue, self), 0);
  RyWatchRead(queue, &recorder);
  EXPECT_TRUE(has(Seen{self, kRyWatchGone, ""}));
  EXPECT_EQ(RyWatchClose(probe), 0);
  EXPECT_EQ(RyWatchClose(held), 0);
  EXPECT_EQ(RyWatchClose(queue), 0);
  EXPECT_EQ(RyWatchOpenProbe(-1, &held), -1);
  EXPECT_EQ(held, -1);
  EXPECT_EQ(RyWatchOpenProbe(queue, nullptr), -1);
  EXPECT_EQ(RyWatchProbePending(-1), -1);
  EXPECT_EQ(RyWatchProbePending(probe), -1);  // closed
}

// A queue descriptor closed behind its owner's back: the probe still reports
// the next change, and reading the closed queue fails, so the loss is seen.
TEST(PlatformWatchTest, AProbeOutlivesItsQueueDescriptor) {
  TempTree tree;
  tree.WriteFile("d/f.lang", "x");
  const int queue = RyWatchOpen();
  ASSERT_GE(queue, 0);
  ASSERT_GE(RyWatchAdd(queue, tree.Path("d").c_str(), kRyWatchNames), 0);
  int held = -1;
  const int probe = RyWatchOpenProbe(queue, &held);
  ASSERT_GE(probe, 0);
  ASSERT_EQ(close(queue), 0);
  EXPECT_EQ(RyWatchProbePending(probe), 0);
  tree.WriteFile("d/g.lang", "y");
  EXPECT_EQ(RyWatchProbePending(probe), 1);
  struct Ignore final : CRyWatchCallback {
    void changed(int, unsigned, const char*) override {}
  } ignore;
  EXPECT_EQ(RyWatchRead(queue, &ignore), -1);
  EXPECT_EQ(RyWatchClose(probe), 0);
  EXPECT_EQ(RyWatchClose(held), 0);
}

// What took a descriptor's number after the owner's object was closed
// behind its back.
enum class Taker {
  kKept,       // nothing: still the owner's
  kClosed,     // nothing: the number is free
  kFile,       // a file of the host's
  kHostQueue,  // a watch queue of the host's
  kHostSet,    // a readiness set of the host's
};

struct OwnedCase {
  const char* name;
  Taker queue, probe, held;
  unsigned owned;        // where the kernel compares open files
  unsigned ownedByKind;  // where only a descriptor's kind can be looked at
};

constexpr unsigned kQ = kRyWatchOwnsQueue, kP = kRyWatchOwnsProbe,
                   kH = kRyWatchOwnsHeld;

const OwnedCase kOwnedCases[] = {
    {"NothingTaken", Taker::kKept, Taker::kKept, Taker::kKept, kQ | kP | kH,
     kQ | kP | kH},
    {"QueueClosed", Taker::kClosed, Taker::kKept, Taker::kKept, kP | kH,
     kP | kH},
    {"QueueTakenByAFile", Taker::kFile, Taker::kKept, Taker::kKept, kP | kH,
     kP | kH},
    {"QueueTakenByAnotherQueue", Taker::kHostQueue, Taker::kKept, Taker::kKept,
     kP | kH, kQ | kP | kH},
    {"HeldTakenByAFile", Taker::kKept, Taker::kKept, Taker::kFile, kQ | kP,
     kQ | kP},
    {"HeldTakenByAnotherQueue", Taker::kKept, Taker::kKept, Taker::kHostQueue,
     kQ | kP, kQ | kP | kH},
    {"ProbeClosed", Taker::kKept, Taker::kClosed, Taker::kKept, kQ | kH,
     kQ | kH},
    {"ProbeTakenByAFile", Taker::kKept, Taker::kFile, Taker::kKept, kQ | kH,
     kQ | kH},
    {"ProbeTakenByAnotherSet", Taker::kKept, Taker::kHostSet, Taker::kKept,
     kQ | kH, kQ | kP | kH},
    {"AllTakenByFiles", Taker::kFile, Taker::kFile, Taker::kFile, 0, 0},
    {"AllClosed", Taker::kClosed, Taker::kClosed, Taker::kClosed, 0, 0},
};

// Whether this kernel compares open files for this process.
bool KernelComparesFiles() {
  const int a = RyWatchOpen();
  const int b = dup(a);
  const long same = syscall(SYS_kcmp, getpid(), getpid(), KCMP_FILE, a, b);
  close(b);
  close(a);
  return same == 0;
}

// Refuses kcmp from now on, as a container's system-call filter does.
bool FilterKernelComparison() {
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_kcmp, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// With the kernel's comparison of open files, or with it filtered out (asked
// in a child process).
class OwnedTest : public testing::TestWithParam<std::tuple<bool, OwnedCase>> {};

TEST_P(OwnedTest, OnlyTheNumbersStillNamingTheQueueAndProbeAreOwned) {
  const auto& [filtered, c] = GetParam();
  if (!filtered && !KernelComparesFiles()) GTEST_SKIP() << "no kcmp here";
  const int queue = RyWatchOpen();
  int held = -1;
  const int probe = RyWatchOpenProbe(queue, &held);
  ASSERT_GE(probe, 0);
  TempTree tree;  // the host's files

  std::vector<std::unique_ptr<HostFile>> files;
  std::vector<int> others;  // the host's queues and sets
  const auto take = [&](int number, Taker taker) {
    const auto put = [&](int object) {
      ASSERT_EQ(dup3(object, number, O_CLOEXEC), number);
      close(object);
      others.push_back(number);
    };
    switch (taker) {
      case Taker::kKept:
        break;
      case Taker::kClosed:
        close(number);
        break;
      case Taker::kFile:
        files.push_back(std::make_unique<HostFile>(
            number, tree.Path("host" + std::to_string(number))));
        break;
      case Taker::kHostQueue:
        put(inotify_init1(IN_CLOEXEC));
        break;
      case Taker::kHostSet:
        put(epoll_create1(EPOLL_CLOEXEC));
        break;
    }
  };
  take(queue, c.queue);
  take(probe, c.probe);
  take(held, c.held);

  unsigned owned = 0;
  if (filtered) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!FilterKernelComparison()) _exit(100);
      _exit(static_cast<int>(RyWatchOwned(queue, probe, held)));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 8) << status;
    owned = WEXITSTATUS(status);
  } else {
    owned = RyWatchOwned(queue, probe, held);
  }
  EXPECT_EQ(owned, filtered ? c.ownedByKind : c.owned);
  for (const auto& file : files)
    EXPECT_EQ(file->Untouched(), "") << file->Number();
  for (const int other : others) EXPECT_NE(fcntl(other, F_GETFD), -1) << other;
  for (const int other : others) close(other);
  if (c.queue == Taker::kKept) close(queue);
  if (c.probe == Taker::kKept) close(probe);
  if (c.held == Taker::kKept) close(held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnedTest,
    testing::Combine(testing::Bool(), testing::ValuesIn(kOwnedCases)),
    [](const testing::TestParamInfo<OwnedTest::ParamType>& param) {
      return std::string(std::get<0>(param.param) ? "KindOnly_" : "Compared_") +
             std::get<1>(param.param).name;
    });

TEST(PlatformWatchTest, DescriptorsNotHadAreNeverOwned) {
  EXPECT_EQ(RyWatchOwned(-1, -1, -1), 0u);
  const int queue = RyWatchOpen();
  ASSERT_GE(queue, 0);
  // A queue without a probe: only its kind can be looked at.
  EXPECT_EQ(RyWatchOwned(queue, -1, -1), kRyWatchOwnsQueue);
  close(queue);
}

// A probe's number taken by a readiness set of the host's that has
// something ready: its answer is not taken for the probe's.
TEST(PlatformWatchTest, AProbeNumberTakenByAnotherSetDoesNotAnswerForIt) {
  const int queue = RyWatchOpen();
  ASSERT_GE(queue, 0);
  int held = -1;
  const int probe = RyWatchOpenProbe(queue, &held);
  ASSERT_GE(probe, 0);
  const int set = epoll_create1(EPOLL_CLOEXEC);
  int pipe_ends[2];
  ASSERT_EQ(pipe2(pipe_ends, O_CLOEXEC), 0);
  epoll_event interest{};
  interest.events = EPOLLOUT;  // a pipe's write end is ready at once
  interest.data.u64 = 7;
  ASSERT_EQ(epoll_ctl(set, EPOLL_CTL_ADD, pipe_ends[1], &interest), 0);
  ASSERT_EQ(dup3(set, probe, O_CLOEXEC), probe);
  close(set);
  EXPECT_EQ(RyWatchProbePending(probe), -1);
  for (const int fd : {probe, held, queue, pipe_ends[0], pipe_ends[1]})
    close(fd);
}

TEST(PlatformWatchTest, TrustsLocalFileSystemsOnly) {
  TempTree tree;
  // The temporary directory is on a local disk or in memory on the machines
  // the tests run on; /proc is neither.
  EXPECT_TRUE(RyWatchSeesAllChanges(tree.Root().c_str()));
  EXPECT_FALSE(RyWatchSeesAllChanges("/proc/self"));
  EXPECT_FALSE(RyWatchSeesAllChanges(tree.Path("missing").c_str()));
  EXPECT_FALSE(RyWatchSeesAllChanges(nullptr));
  struct stat st;
  const std::string link = tree.Path("link");
  ASSERT_EQ(symlink(tree.Root().c_str(), link.c_str()), 0);
  ASSERT_EQ(RyLinkStat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(RyLinkStat(tree.Path("missing").c_str(), &st), -1);
}

}  // namespace
