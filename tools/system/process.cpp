// SPDX-License-Identifier: Apache-2.0
#include "system/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

// Makes private temporary directories, runs child programs to their end and finds programs on
// PATH. The Run variants share one fork and exec path, Run, and differ only in which descriptors
// they pass for the child's output. Collected output travels through scratch files that are read
// back only after the child has been waited for. A directory's removal is shared between its
// TempDir and the signal slot, which must be armed and disarmed in step with the directory's
// existence.
extern char** environ;

namespace fs = std::filesystem;

namespace ryxtool {

TempDir::TempDir() : m_Removed(RemovedOnSignal::Kind::kTree) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "ryxlate-XXXXXX").string();
  {
    // Held until the slot is armed, so that an ending signal handled by this thread cannot fall
    // between the two steps and leave the directory behind.
    const BlockedEndingSignals blocked;
    if (::mkdtemp(pattern.data()) == nullptr) return;
    m_Removed.Arm(pattern);
  }
  // Canonical, so that paths the library builds from it compare equal to
  // the ones the tool builds.
  fs::path canonical = fs::canonical(pattern, ec);
  // If no canonical path can be had, the path from mkdtemp serves. m_Path stays empty only when
  // the directory was not made, which is what the destructor tests.
  m_Path = ec ? pattern : canonical.string();
}

TempDir::~TempDir() {
  if (m_Path.empty()) return;
  // Without this, a handler could run after the removal but before Disarm, and remove something
  // else made under the same name meanwhile.
  const BlockedEndingSignals blocked;
  std::error_code ignored;
  fs::remove_all(m_Path, ignored);
  m_Removed.Disarm();
}

std::string SelfPath() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

namespace {

// The environment of the tool with `setEnv` applied, as "NAME=value" texts.
std::vector<std::string> ChildEnvironment(
    const std::map<std::string, std::string>& setEnv) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string entry(*e);
    const std::string name = entry.substr(0, entry.find('='));
    // Inherited entries that setEnv replaces are dropped, so each name it sets appears once: with
    // LANG set to C, an inherited "LANG=fr" goes and "LANG=C" is appended below.
    if (setEnv.count(name) == 0) env.push_back(std::move(entry));
  }
  for (const auto& [name, value] : setEnv) env.push_back(name + "=" + value);
  return env;
}

// In a child about to exec: makes `fd` (close-on-exec) its descriptor
// `number`, one that the program inherits.
void InheritAs(int fd, int number) {
  // dup2 onto the same number changes nothing and would leave close-on-exec set, so the flag is
  // cleared by hand; a real duplicate starts without it.
  if (fd == number) {
    ::fcntl(fd, F_SETFD, 0);
  } else {
    ::dup2(fd, number);
  }
}

// Runs `argv` and waits for it; with `errorFd` not -1, the child's standard
// error goes there.
ExitStatus Run(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& setEnv,
               int errorFd = -1, int outputFd = -1) {
  if (argv.empty()) return std::nullopt;
  // The pointer arrays below borrow the characters of argv and env, which must stay unchanged
  // until execve. They are built before the fork so that the child need not allocate.
  const std::vector<std::string> env = ChildEnvironment(setEnv);
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // Tells the parent whether exec failed: the write end closes on exec.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  // Flushed first so that what the tool has already printed comes before the child's output on a
  // shared descriptor.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(report[0]);
    // Only the standard descriptors reach the program.
    const int devNull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (devNull >= 0) InheritAs(devNull, 0);
    if (errorFd >= 0) InheritAs(errorFd, 2);
    if (outputFd >= 0) InheritAs(outputFd, 1);
    ::execve(args[0], args.data(), envp.data());
    // Reached only when execve failed; the error number sent through the pipe tells this apart
    // from a program that itself exits with 127.
    int error = errno;
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int error = 0;
  // Waits for exec to happen or fail. Success closes the last write end and gives 0 bytes, failure
  // gives a whole int; the parent's own write end had to be closed first, or end of file would not
  // come.
  const ssize_t got = ::read(report[0], &error, sizeof error);
  ::close(report[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Tested only after waitpid, so that a child whose exec failed is reaped too.
  if (got == static_cast<ssize_t>(sizeof error)) return std::nullopt;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // SIGTERM, number 15, gives 143, the same value as a program that exits with 143 itself.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
}

}  // namespace

ExitStatus RunInherited(const std::vector<std::string>& argv,
                        const std::map<std::string, std::string>& setEnv) {
  return Run(argv, setEnv);
}

namespace {

// A file of a private directory that a child writes and the tool reads
// back, removed when it goes.
class ScratchFile {
 public:
  explicit ScratchFile(const std::string& path)
      : m_Path(path),
        m_Fd(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                    0600)) {}
  ~ScratchFile() {
    if (m_Fd >= 0) {
      ::close(m_Fd);
      ::unlink(m_Path.c_str());
    }
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  int Fd() const { return m_Fd; }
  // Rewinds first because the child wrote through a duplicate of this descriptor, which shares its
  // file offset.
  void ReadAll(std::string& out) const {
    out.clear();
    char chunk[65536];
    ssize_t n = 0;
    ::lseek(m_Fd, 0, SEEK_SET);
    while ((n = ::read(m_Fd, chunk, sizeof chunk)) > 0)
      out.append(chunk, static_cast<std::size_t>(n));
  }

 private:
  std::string m_Path;
  int m_Fd;
};

}  // namespace

ExitStatus RunCollectingErrors(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& setEnv,
                               const std::string& scratchDir,
                               std::string& errors) {
  // The file name is fixed and the file truncated on opening, so runs that overlap need separate
  // scratch directories. When it cannot be opened, `errors` keeps its old content.
  const ScratchFile file(scratchDir + "/stderr");
  if (file.Fd() < 0) return std::nullopt;
  const ExitStatus status = Run(argv, setEnv, file.Fd());
  file.ReadAll(errors);
  return status;
}

ExitStatus RunCollectingOutput(const std::vector<std::string>& argv,
                               const std::map<std::string, std::string>& setEnv,
                               const std::string& scratchDir,
                               std::string& output, std::string& errors) {
  const ScratchFile out(scratchDir + "/stdout");
  const ScratchFile err(scratchDir + "/stderr");
  if (out.Fd() < 0 || err.Fd() < 0) return std::nullopt;
  const ExitStatus status = Run(argv, setEnv, err.Fd(), out.Fd());
  out.ReadAll(output);
  err.ReadAll(errors);
  return status;
}

std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The bound includes dirs.size() so that an empty last part counts: "/bin:" has size 5, and the
  // pass with start 5 yields ".", the current directory.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir =
        end == start ? "." : dirs.substr(start, end - start);
    const std::string candidate = dir + "/" + name;
    std::error_code ec;
    // Directories can pass the X_OK test as well, hence the second condition.
    if (::access(candidate.c_str(), X_OK) == 0 &&
        fs::is_regular_file(candidate, ec)) {
      return candidate;
    }
    start = end + 1;
  }
  return "";
}

}  // namespace ryxtool
