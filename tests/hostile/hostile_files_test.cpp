// SPDX-License-Identifier: Apache-2.0
// Hostile files: a bundle or dictionary file that is a directory, a dangling
// link, a FIFO, unreadable, or removed or truncated between the scan (or the
// first build) and the read. Each is reported as the format's readers report
// a file they cannot read, the lookup answers with what could be read, and
// the next lookups go on. Nothing blocks: a FIFO is never opened for reading.
//
// Permissions do not stop root, so the unreadable cases run the read in a
// child process under an unprivileged uid when the test runs as root.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "common/cpa_lock.h"
#include "common/resource_root.h"
#include "dictionary/real_xlate.h"
#include "support/temp_tree.h"
#include "support/text.h"

namespace fs = std::filesystem;

namespace {

using ryx::test::ReadFile;
using ryx::test::TempTree;

constexpr uid_t kNobody = 65534;

using ryx::test::Text;

// Collects what is written to file descriptor 2 while it lives.
class StderrCapture {
 public:
  explicit StderrCapture(const std::string& path) : m_Path(path) {
    std::fflush(stderr);
    m_Saved = ::dup(2);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrCapture() { Restore(); }
  std::string Restore() {
    if (m_Saved >= 0) {
      std::fflush(stderr);
      ::dup2(m_Saved, 2);
      ::close(m_Saved);
      m_Saved = -1;
    }
    return ReadFile(m_Path);
  }

 private:
  std::string m_Path;
  int m_Saved = -1;
};

// Runs `body`, failing (instead of hanging) when it blocks.
void WithinDeadline(const std::function<void()>& body) {
  auto done = std::async(std::launch::async, body);
  if (done.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
    std::fprintf(stderr, "a lookup of a hostile file blocked\n");
    std::_Exit(3);
  }
  done.get();
}

// Runs `body` in a child process with uid and gid `kNobody`; its result is the
// child's exit status (0 when every check in it held).
int AsUnprivilegedChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) std::_Exit(77);
    std::_Exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Readable for an unprivileged child up to the files themselves.
    ::chmod(m_Tree.Root().c_str(), 0755);
    m_Tree.WriteFile("resources/Bun_en.properties", "Greeting=en\n");
    m_Tree.WriteFile("Language/EN/App.lang",
                     "Name English\n\nKey Greeting\nValue hello\n");
    m_Tree.WriteFile("Language/FR/App.lang",
                     "Name French\n\nKey Greeting\nValue bonjour\n");
    g_root = m_Tree.Root();  // the bundle side's log goes below it too
    FixDictionaryBase(m_Tree.Root(), m_Tree.Path("Language"));
    g_LogFile = true;
  }
  void TearDown() override { CRyXlate::FreeCache(); }

  std::string Log() const { return ReadFile(m_Tree.Path("log/translate.log")); }

  // The lookups that must go on working after a hostile file was met.
  void ExpectLookupsGoOn() {
    if (m_Scanned) {
      const auto b = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", "en"));
      EXPECT_EQ(Text(b->Translate("Greeting")), "en");
    }
    const auto d =
        ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "fr", nullptr));
    EXPECT_EQ(Text(d->Translate("Greeting")), "bonjour");
  }

  void Scan() {
    ASSERT_TRUE(
        CRyXlate::SetResourceDirectory(m_Tree.Path("resources").c_str()));
    m_Scanned = true;
  }

  // Makes the log open in this process, below the tree, before a child with
  // fewer rights writes to it.
  void OpenLog() {
    const auto t =
        ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "fr", nullptr));
    EXPECT_EQ(t->Translate("not there"), nullptr);  // logs one line
  }

  TempTree m_Tree;
  bool m_Scanned = false;
};

// ---- Bundle files ----------------------------------------------------------

// How a bundle file is spoiled, before the scan or between scan and read.
struct BundleCase {
  const char* name;
  const char* locale;
  std::function<void(TempTree&, const std::string& path)> beforeScan;
  std::function<void(TempTree&, const std::string& path)> afterScan;
  bool reported;         // "cannot open file: " with the path on stderr
  const char* greeting;  // what the translator the lookup returns says
};

class HostileBundleTest : public HostileFilesTest,
                          public ::testing::WithParamInterface<BundleCase> {};

TEST_P(HostileBundleTest, IsReportedAndTheLookupGoesOn) {
  const BundleCase& c = GetParam();
  const std::string path =
      m_Tree.Path("resources/Bun_" + std::string(c.locale) + ".properties");
  c.beforeScan(m_Tree, path);
  Scan();
  c.afterScan(m_Tree, path);
  StderrCapture capture(m_Tree.Path("stderr.txt"));
  WithinDeadline([&] {
    const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", c.locale));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Text(t->Translate("Greeting")), c.greeting);
  });
  const std::string err = capture.Restore();
  if (c.reported) {
    EXPECT_NE(err.find("cannot open file: " + path + "\n"), std::string::npos)
        << err;
  } else {
    EXPECT_EQ(err.find("cannot open file"), std::string::npos) << err;
  }
  ExpectLookupsGoOn();
}

void Nothing(TempTree&, const std::string&) {}
void WriteGood(TempTree&, const std::string& path) {
  std::ofstream(path) << "Greeting=good\nFarewell=bye\n";
}

const BundleCase kBundleCases[] = {
    // A directory is skipped by the scan: the locale falls back to "en".
    {"Directory", "de",
     [](TempTree&, const std::string& p) { fs::create_directories(p); },
     Nothing, false, "en"},
    {"DanglingLink", "it",
     [](TempTree&, const std::string& p) {
       fs::create_symlink(p + ".gone", p);
     },
     Nothing, true, "(null)"},
    {"Fifo", "fr",
     [](TempTree&, const std::string& p) {
       ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
     },
     Nothing, true, "(null)"},
    {"RemovedAfterScan", "es", WriteGood,
     [](TempTree&, const std::string& p) { fs::remove(p); }, true, "(null)"},
    {"TruncatedAfterScan", "pt", WriteGood,
     [](TempTree&, const std::string& p) { fs::resize_file(p, 11); }, false,
     "go"},
    {"DirectoryAfterScan", "sv", WriteGood,
     [](TempTree&, const std::string& p) {
       fs::remove(p);
       fs::create_directories(p);
     },
     true, "(null)"},
    {"FifoAfterScan", "da", WriteGood,
     [](TempTree&, const std::string& p) {
       fs::remove(p);
       ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
     },
     true, "(null)"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, HostileBundleTest,
                         ::testing::ValuesIn(kBundleCases), [](const auto& p) {
                           return std::string(p.param.name);
                         });

TEST_F(HostileFilesTest, UnreadableBundleFileIsReported) {
  const std::string path =
      m_Tree.WriteFile("resources/Bun_nl.properties", "Greeting=nl\n");
  ::chmod(m_Tree.Path("resources").c_str(), 0755);
  Scan();
  ::chmod(path.c_str(), 0);
  // Written by the child, which may not create files in the tree.
  const std::string captured = m_Tree.WriteFile("stderr-nl.txt", "");
  ::chmod(captured.c_str(), 0666);
  auto lookup = [&]() -> int {
    StderrCapture capture(captured);
    const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", "nl"));
    const bool empty = t != nullptr && t->Translate("Greeting") == nullptr;
    const std::string err = capture.Restore();
    const auto en = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", "en"));
    const bool goesOn = Text(en->Translate("Greeting")) == "en";
    const bool reported =
        err.find("cannot open file: " + path + "\n") != std::string::npos;
    return empty && reported && goesOn ? 0 : 1;
  };
  if (::geteuid() == 0) {
    const int status = AsUnprivilegedChild(lookup);
    if (status == 77) GTEST_SKIP() << "cannot change to an unprivileged uid";
    EXPECT_EQ(status, 0);
  } else {
    EXPECT_EQ(lookup(), 0);
  }
}

// ---- Dictionary files ------------------------------------------------------

struct DictionaryCase {
  const char* name;
  const char* language;  // upper case, the directory of the file
  std::function<void(const std::string& path)> spoil;
};

class HostileDictionaryTest
    : public HostileFilesTest,
      public ::testing::WithParamInterface<DictionaryCase> {};

// A dictionary file that cannot be opened is a missing file: the language
// has no file, which is logged, and English answers.
TEST_P(HostileDictionaryTest, CountsAsMissingAndEnglishAnswers) {
  const DictionaryCase& c = GetParam();
  const std::string path =
      m_Tree.Path("Language/" + std::string(c.language) + "/App.lang");
  fs::create_directories(fs::path(path).parent_path());
  c.spoil(path);
  WithinDeadline([&] {
    const auto t =
        ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", c.language, nullptr));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Text(t->Translate("Greeting")), "hello");
  });
  EXPECT_NE(Log().find("No \"" + std::string(c.language) +
                       " (App)\" files found, trying EN.\n"),
            std::string::npos)
      << Log();
  ExpectLookupsGoOn();
}

const DictionaryCase kDictionaryCases[] = {
    {"Directory", "DE",
     [](const std::string& p) { fs::create_directories(p); }},
    {"DanglingLink", "IT",
     [](const std::string& p) { fs::create_symlink(p + ".gone", p); }},
    {"Fifo", "ES",
     [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, HostileDictionaryTest,
                         ::testing::ValuesIn(kDictionaryCases),
                         [](const auto& p) {
                           return std::string(p.param.name);
                         });

// A file that a cached translator read is spoiled afterwards: the next
// request rebuilds the translator, which reads what is there.
struct ChangedDictionaryCase {
  const char* name;
  std::function<void(const std::string& path)> spoil;
  const char* greeting;  // what the rebuilt (or English) translator answers
  const char* logged;    // a line the rebuild logs
};

class ChangedDictionaryTest
    : public HostileFilesTest,
      public ::testing::WithParamInterface<ChangedDictionaryCase> {};

TEST_P(ChangedDictionaryTest, IsRebuiltFromWhatIsThere) {
  const ChangedDictionaryCase& c = GetParam();
  const std::string path = m_Tree.WriteFile(
      "Language/NL/App.lang",
      "Name Dutch\n\nKey Greeting\nValue hallo\nKey Other\nValue ander\n");
  ryx::test::SetModificationTime(path, 1000000);
  const auto before =
      ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "nl", nullptr));
  ASSERT_EQ(Text(before->Translate("Greeting")), "hallo");
  c.spoil(path);
  WithinDeadline([&] {
    const auto after =
        ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "nl", nullptr));
    EXPECT_NE(after, before);
    EXPECT_EQ(Text(after->Translate("Greeting")), c.greeting);
  });
  // The translator held from before keeps its texts.
  EXPECT_EQ(Text(before->Translate("Other")), "ander");
  EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
  ExpectLookupsGoOn();
}

const ChangedDictionaryCase kChangedCases[] = {
    {"Removed", [](const std::string& p) { fs::remove(p); }, "hello",
     "No \"NL (App)\" files found, trying EN.\n"},
    {"Truncated",
     [](const std::string& p) {
       fs::resize_file(
           p, std::string("Name Dutch\n\nKey Greeting\nValue hallo\nKey Oth")
                  .size());
       ryx::test::SetModificationTime(p, 1000001);
     },
     "hallo",
     "Two KEY clauses without intervening VALUE in NL/App.lang at line #5: Key "
     "Oth\n"},
    {"ReplacedByDirectory",
     [](const std::string& p) {
       fs::remove(p);
       fs::create_directories(p);
     },
     "hello", "No \"NL (App)\" files found, trying EN.\n"},
    {"ReplacedByFifo",
     [](const std::string& p) {
       fs::remove(p);
       ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
     },
     "hello", "No \"NL (App)\" files found, trying EN.\n"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ChangedDictionaryTest,
                         ::testing::ValuesIn(kChangedCases), [](const auto& p) {
                           return std::string(p.param.name);
                         });

TEST_F(HostileFilesTest, UnreadableDictionaryFileCountsAsMissing) {
  const std::string path = m_Tree.WriteFile(
      "Language/PT/App.lang", "Name Portuguese\n\nKey Greeting\nValue ola\n");
  ::chmod(m_Tree.Path("Language").c_str(), 0755);
  ::chmod(m_Tree.Path("Language/PT").c_str(), 0755);
  ::chmod(m_Tree.Path("Language/EN").c_str(), 0755);
  ::chmod(m_Tree.Path("Language/FR").c_str(), 0755);
  ::chmod(path.c_str(), 0);
  OpenLog();
  auto lookup = [&]() -> int {
    const auto t =
        ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "pt", nullptr));
    const bool english = Text(t->Translate("Greeting")) == "hello";
    return english ? 0 : 1;
  };
  if (::geteuid() == 0) {
    const int status = AsUnprivilegedChild(lookup);
    if (status == 77) GTEST_SKIP() << "cannot change to an unprivileged uid";
    EXPECT_EQ(status, 0);
  } else {
    EXPECT_EQ(lookup(), 0);
  }
  EXPECT_NE(Log().find("No \"PT (App)\" files found, trying EN.\n"),
            std::string::npos)
      << Log();
}

}  // namespace
