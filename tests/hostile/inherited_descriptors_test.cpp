// SPDX-License-Identifier: Apache-2.0
// A host thread that starts a program while the library has a file open must
// not hand that file to the program. This suite replaces read, write,
// readdir and getdents64 for the whole process: whenever the library reads
// or writes the watched file or directory, the hook starts a child program on
// the spot, as such a host thread would, asks it whether it holds the
// descriptor, and reads the descriptor's close-on-exec flag. Then the use goes
// on, and its result shows that the file was read.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "common/resource_root.h"
#include "dictionary/real_xlate.h"
#include "ryi18n.h"
#include "support/temp_tree.h"
#include "support/text.h"

extern char** environ;

namespace {

using ryx::test::ReadFile;
using ryx::test::TempTree;
using ryx::test::Text;

// What the hook found while a path was watched.
struct Findings {
  std::atomic<int> uses{0};            // reads or writes of the path
  std::atomic<int> notCloseOnExec{0};  // of them, without the flag
  std::atomic<int> inherited{0};       // a child saw the descriptor
  std::atomic<int> childFailed{0};     // the child could not be asked
};

std::atomic<const std::string*> g_watched{nullptr};
Findings g_findings;
thread_local bool t_inHook = false;

// 1 when a program started now sees `fd` open on `path`, 0 when it does not,
// -1 when it could not be started.
int ChildSees(int fd, const std::string& path) {
  const std::string number = std::to_string(fd);
  // The check runs in a program of its own, which gets what sh got.
  const char* script = R"sh([ "$(readlink "/proc/self/fd/$1")" = "$2" ])sh";
  const char* argv[] = {"sh",           "-c",         script, "sh",
                        number.c_str(), path.c_str(), nullptr};
  pid_t child = -1;
  if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr,
                    const_cast<char* const*>(argv), environ) != 0) {
    return -1;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 0 ? 1 : 0;
}

// Called with every descriptor read or written in the process.
void CheckUse(int fd) {
  const std::string* watched = g_watched.load();
  if (watched == nullptr || fd < 0 || t_inHook) return;
  t_inHook = true;
  char link[PATH_MAX];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(proc.c_str(), link, sizeof link);
  if (n > 0 && std::string(link, static_cast<std::size_t>(n)) == *watched) {
    ++g_findings.uses;
    if ((::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) ++g_findings.notCloseOnExec;
    const int seen = ChildSees(fd, *watched);
    if (seen < 0) ++g_findings.childFailed;
    if (seen > 0) ++g_findings.inherited;
  }
  t_inHook = false;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// Exported, so that the shared libraries (libstdc++'s streams, libryi18n)
// find these before the C library's.
extern "C" {

__attribute__((visibility("default"))) ssize_t read(int fd, void* buffer,
                                                    size_t size) {
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
  CheckUse(fd);
  return next(fd, buffer, size);
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* buffer,
                                                     size_t size) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  CheckUse(fd);
  return next(fd, buffer, size);
}

__attribute__((visibility("default"))) struct dirent* readdir(DIR* dir) {
  static const auto next = Next<struct dirent* (*)(DIR*)>("readdir");
  CheckUse(::dirfd(dir));
  return next(dir);
}

__attribute__((visibility("default"))) ssize_t getdents64(int fd, void* buffer,
                                                          size_t size) {
  static const auto next = Next<ssize_t (*)(int, void*, size_t)>("getdents64");
  CheckUse(fd);
  return next(fd, buffer, size);
}

}  // extern "C"

namespace {

// Watches `path` (made absolute, its links resolved) while it lives.
class Watch {
 public:
  explicit Watch(const std::string& path)
      : m_Path(std::filesystem::weakly_canonical(path).string()) {
    g_findings.uses = 0;
    g_findings.notCloseOnExec = 0;
    g_findings.inherited = 0;
    g_findings.childFailed = 0;
    g_watched = &m_Path;
  }
  ~Watch() { g_watched = nullptr; }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

 private:
  std::string m_Path;
};

class InheritedDescriptorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Tree.WriteFile("resources/Bun_fr.properties", "Greeting=salut\n");
    m_Tree.WriteFile("Language/EN/App.lang",
                     "Name English\n\nKey Greeting\nValue hello\n");
    m_Tree.WriteFile("Language/FR/App.lang",
                     "Name French\n\nKey Greeting\nValue bonjour\n");
    m_Tree.WriteFile("admin-locale", "fr_CA\n");
    m_Tree.WriteFile("stream.txt", "first line\n");
    g_root = m_Tree.Root();
    FixDictionaryBase(m_Tree.Root(), m_Tree.Path("Language"));
    g_LogFile = true;
  }
  void TearDown() override { CRyXlate::FreeCache(); }

  TempTree m_Tree;
};

std::string Dictionary(TempTree&, const char* key) {
  const auto t =
      ryx::XlateRef::Adopt(CRyXlate::GetLanguage("App", "fr", nullptr));
  return Text(t->Translate(key));
}

std::string Bundle(TempTree& tree) {
  if (!CRyXlate::SetResourceDirectory(tree.Path("resources").c_str())) {
    return "not scanned";
  }
  const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("Bun", "fr"));
  return t ? Text(t->Translate("Greeting")) : "no bundle";
}

struct UseCase {
  const char* name;
  const char* watched;  // below the tree
  std::function<std::string(TempTree&)> use;
  const char* result;
  // The watched file's content afterwards, or null (read once the watch is
  // over: the test's own reading is none of the library's).
  const char* contentAfter;
};

const UseCase kUseCases[] = {
    {"DictionaryFile", "Language/FR/App.lang",
     [](TempTree& tree) { return Dictionary(tree, "Greeting"); }, "bonjour",
     nullptr},
    {"BundleFile", "resources/Bun_fr.properties", Bundle, "salut", nullptr},
    {"ResourceDirectory", "resources", Bundle, "salut", nullptr},
    // The log stays open between lines, so it must stay close-on-exec too.
    {"Log", "log/translate.log",
     [](TempTree& tree) { return Dictionary(tree, "Missing"); }, "(null)",
     "FR (App) key not found: Missing\n"},
    {"AdministratorLocaleFile", "admin-locale",
     [](TempTree& tree) {
       ::unsetenv("RYI18N_ADMIN_LOCALE");
       ::setenv("RYI18N_ADMIN_LOCALE_FILE", tree.Path("admin-locale").c_str(),
                1);
       const char* locale = RyGetAdminLocale();
       return std::string(locale ? locale : "(null)");
     },
     "fr_CA", nullptr},
    {"InputStream", "stream.txt",
     [](TempTree& tree) {
       std::ifstream in;
       RyIfstreamOpen(in, tree.Path("stream.txt").c_str(), std::ios_base::in);
       std::string line;
       std::getline(in, line);
       return line;
     },
     "first line", nullptr},
    {"OutputStream", "stream.txt",
     [](TempTree& tree) {
       std::ofstream out;
       RyOfstreamOpen(out, tree.Path("stream.txt").c_str(), std::ios_base::app);
       out << "second line\n" << std::flush;
       return std::string(out.good() ? "written" : "failed");
     },
     "written", "first line\nsecond line\n"},
};

class InheritedDescriptorsCaseTest
    : public InheritedDescriptorsTest,
      public ::testing::WithParamInterface<UseCase> {};

TEST_P(InheritedDescriptorsCaseTest, NoProgramStartedDuringTheUseGetsTheFile) {
  const UseCase& c = GetParam();
  std::string result;
  {
    const Watch watch(m_Tree.Path(c.watched));
    result = c.use(m_Tree);
  }
  EXPECT_EQ(result, c.result);
  if (c.contentAfter != nullptr) {
    EXPECT_EQ(ReadFile(m_Tree.Path(c.watched)), c.contentAfter);
  }
  EXPECT_GT(g_findings.uses, 0) << "the hook never saw the file used";
  EXPECT_EQ(g_findings.notCloseOnExec, 0);
  EXPECT_EQ(g_findings.inherited, 0);
  EXPECT_EQ(g_findings.childFailed, 0);
}

INSTANTIATE_TEST_SUITE_P(Uses, InheritedDescriptorsCaseTest,
                         ::testing::ValuesIn(kUseCases),
                         [](const ::testing::TestParamInfo<UseCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
