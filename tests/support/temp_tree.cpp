// SPDX-License-Identifier: Apache-2.0
#include "support/temp_tree.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace ryx::test {

// Gives a test a scratch directory of its own and runs real programs with a controlled
// environment, collecting what they print. The members that create things turn a relative name
// into an absolute path through Path, make missing parents and return that path for the test to
// pass on. RunInTree goes through RunChild, which forks, ties two pipes to the child's output and
// error, and lets ReadAll drain them before it waits for the exit status. A tree that cannot be
// set up or a fork that fails throws, while the cleanup in the destructor ignores its errors.
TempTree::TempTree() {
  std::string pattern =
      (fs::temp_directory_path() / "ryxlate-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  // Links in the temporary directory's own path are resolved, so that Root() matches the physical
  // working directory a child reports.
  m_Root = fs::canonical(pattern).string();
}

TempTree::~TempTree() {
  // The overloads that take an error code do not throw on a file system error, which would end the
  // program if it left a destructor.
  std::error_code ignored;
  // Give back write permission first so that read-only test directories go too.
  for (auto it = fs::recursive_directory_iterator(m_Root, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // The walk yields a directory before the next increment opens it, so the added permission
    // comes in time. Links are skipped because permissions() follows them and would change a
    // directory outside the tree.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
    }
  }
  // The walk never yields the root itself, yet its entries can be removed only if it is writable
  // too.
  fs::permissions(m_Root, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(m_Root, ignored);
}

std::string TempTree::Path(const std::string& relative) const {
  if (relative.empty() || relative == ".") return m_Root;
  return m_Root + "/" + relative;
}

std::string TempTree::MakeDir(const std::string& relative) {
  const std::string path = Path(relative);
  fs::create_directories(path);
  return path;
}

std::string TempTree::WriteFile(const std::string& relative,
                                const std::string& content) {
  const std::string path = Path(relative);
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed open leaves the stream in a failed state as well, so this check after the write
  // covers both.
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string TempTree::CopyExecutable(const std::string& source,
                                     const std::string& relative) {
  const std::string path = Path(relative);
  fs::create_directories(fs::path(path).parent_path());
  fs::copy_file(source, path, fs::copy_options::overwrite_existing);
  fs::permissions(path, fs::perms(0755));
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void SetModificationTime(const std::string& path, long seconds,
                         long nanoseconds) {
  // Index 0 is the access time and index 1 the modification time.
  struct timespec times[2];
  times[0].tv_sec = seconds;
  times[0].tv_nsec = nanoseconds;
  times[1] = times[0];
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
    throw std::runtime_error("utimensat failed on " + path);
  }
}

namespace {

// Variables a child keeps from the test's own environment.
constexpr const char* kInherited[] = {"PATH",          "ASAN_OPTIONS",
                                      "UBSAN_OPTIONS", "TSAN_OPTIONS",
                                      "LSAN_OPTIONS",  "LD_LIBRARY_PATH"};

// Reads both pipes in turn as data arrives: if only one were read, a child could block on the
// other once it is full and never finish.
void ReadAll(int outFd, int errFd, ChildResult& result, pid_t pid,
             int timeoutSeconds) {
  // One deadline for the whole run, not a fresh allowance for each read.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      ::kill(pid, SIGKILL);
      // What was read so far is kept. RunChild still reaps the child and, if this signal ended it,
      // reports 128 + 9 = 137.
      break;
    }
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n <= 0) {
        // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
        fds[i].fd = -1;
        --open;
      } else {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      }
    }
  }
}

// In a child about to exec: makes `fd` (close-on-exec) its descriptor
// `number`, one that the program inherits.
void InheritAs(int fd, int number) {
  // dup2 onto the same number does nothing and would leave close-on-exec set. A real duplicate
  // starts with the flag clear.
  if (fd == number) {
    ::fcntl(fd, F_SETFD, 0);
  } else {
    ::dup2(fd, number);
  }
}

}  // namespace

ChildResult RunInTree(const TempTree& tree, const std::string& executable,
                      const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {executable};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunChild(argv, {}, tree.Root());
}

ChildResult RunChild(const std::vector<std::string>& argv,
                     const std::map<std::string, std::string>& env,
                     const std::string& cwd, int timeoutSeconds) {
  std::map<std::string, std::string> fullEnv;
  for (const char* name : kInherited) {
    if (const char* value = std::getenv(name)) fullEnv[name] = value;
  }
  // Applied after the inherited variables, so a PATH given in `env` wins over the test's own.
  for (const auto& [name, value] : env) fullEnv[name] = value;
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : fullEnv)
    envStrings.push_back(name + "=" + value);

  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // These pointers refer to the strings in envStrings, which must be complete first, since growing
  // it could move them.
  std::vector<char*> envp;
  for (const std::string& e : envStrings)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // Close-on-exec, so that a child another thread starts meanwhile does
  // not get them either.
  int outPipe[2];
  int errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // The argument and environment arrays are built before the fork, so the child need not allocate:
  // another thread may have held the heap's lock at that moment.
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Only the standard descriptors reach the program; the others close
    // at exec.
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    InheritAs(outPipe[1], 1);
    InheritAs(errPipe[1], 2);
    if (devNull >= 0) InheritAs(devNull, 0);
    // _exit leaves out the exit handlers and stream buffers copied from the test process. 126
    // means the directory could not be entered, 127 that the program could not be started.
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ChildResult result;
  // The parent's write ends must be closed by now, or the pipes would never report their end.
  ReadAll(outPipe[0], errPipe[0], result, pid, timeoutSeconds);
  ::close(outPipe[0]);
  ::close(errPipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit with 3 gives 3, while an end by signal 11 gives 139.
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.exitCode = 128 + WTERMSIG(status);
  }
  return result;
}

std::string ProbePath() {
#ifdef RYX_PROBE_PATH
  return RYX_PROBE_PATH;
#else
  throw std::runtime_error("RYX_PROBE_PATH not set by the build");
#endif
}

}  // namespace ryx::test
