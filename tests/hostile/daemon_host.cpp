// SPDX-License-Identifier: Apache-2.0
// A daemon-style host, linked against the real libRyXlate.so: it uses the
// library, then closes every descriptor from 3 up, as daemons do, and opens
// objects of its own under those numbers (files, readiness sets holding an
// edge-triggered readable pipe, change-notification queues with an event
// queued), and uses the library again: lookups, missing keys (log lines),
// bundle lookups, changed dictionary files and a system() child.
//
//   daemon_host DICTIONARY_FILE HOST_DIRECTORY SHIFT [nokcmp]
//
// The kind of object under a number n is the (n + SHIFT) % 3rd of file, set
// and queue, so that three runs put each kind under every number. With
// "nokcmp" a system-call filter refuses kcmp first, as container
// profiles do. The resource directory comes from QALO_XLATE_ROOT. Prints
// what the library answered and, last, "host: untouched" or what happened
// to the host's objects.
#include <errno.h>
#include <fcntl.h>
#include <linux/kcmp.h>
#include <seccomp.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "support/host_descriptor.h"

namespace {

// The numbers the host fills: every number the library has ever held a
// descriptor under (the log, change-notification queues and their probes)
// lies well below the top.
constexpr int kFirst = 3;
constexpr int kLast = 24;
// Where the host parks the descriptors its objects need besides the ones
// under test (the pipes' ends).
constexpr int kParked = 200;
constexpr uint64_t kMark = 0x686f7374;  // the host's registration data

std::string g_Problems;

void Problem(const std::string& what) { g_Problems += what + "\n"; }

// Moves `fd` to `number` (close-on-exec) and returns `number`.
int Place(int fd, int number) {
  if (fd < 0) {
    Problem("cannot make an object for " + std::to_string(number));
    return -1;
  }
  if (fd != number) {
    if (::dup3(fd, number, O_CLOEXEC) != number) Problem("dup3 failed");
    ::close(fd);
  }
  return number;
}

const char* Show(const char* text) { return text != nullptr ? text : "(null)"; }

void Dictionary(const char* key) {
  const auto t =
      ryx::XlateRef::Adopt(CRyXlate::GetLanguage("MyApp", "fr", nullptr));
  std::printf("dict %s=%s\n", key, Show(t->Translate(key)));
}

void Bundle(const char* key) {
  const auto t = ryx::XlateRef::Adopt(CRyXlate::GetBundle("App", "fr"));
  std::printf("bundle %s=%s\n", key, t ? Show(t->Translate(key)) : "none");
}

// One object of the host's under a number, with what it must still show.
class HostObject {
 public:
  virtual ~HostObject() = default;
  // "" when untouched, else what differs.
  virtual std::string Check() const = 0;
};

// A file of the host's, open with part of it read.
class HostFileObject final : public HostObject {
 public:
  HostFileObject(int number, const std::string& path) : m_File(number, path) {}
  std::string Check() const override { return m_File.Untouched(); }

 private:
  ryx::test::HostFile m_File;
};

// A readiness set holding the read end of a pipe with bytes in it,
// edge-triggered: the one edge is the host's to take.
class HostSet final : public HostObject {
 public:
  HostSet(int number, int parked) : m_Number(number) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) Problem("no pipe");
    m_Read = Place(ends[0], parked);
    m_Write = Place(ends[1], parked + 1);
    Place(::epoll_create1(EPOLL_CLOEXEC), number);
    epoll_event interest{};
    interest.events = EPOLLIN | EPOLLET;
    interest.data.u64 = kMark;
    if (::epoll_ctl(number, EPOLL_CTL_ADD, m_Read, &interest) != 0 ||
        ::write(m_Write, "x", 1) != 1) {
      Problem("cannot fill the set " + std::to_string(number));
    }
  }
  std::string Check() const override {
    epoll_event event{};
    const int n = ::epoll_wait(m_Number, &event, 1, 0);
    if (n != 1) return "set delivered " + std::to_string(n) + " events";
    if (event.data.u64 != kMark) return "set delivered another event";
    return "";
  }

 private:
  int m_Number;
  int m_Read = -1;
  int m_Write = -1;
};

// A change-notification queue with one event queued.
class HostQueue final : public HostObject {
 public:
  HostQueue(int number, const std::string& directory) : m_Number(number) {
    std::filesystem::create_directories(directory);
    Place(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK), number);
    if (::inotify_add_watch(number, directory.c_str(), IN_CREATE) < 0) {
      Problem("cannot watch " + directory);
    }
    std::ofstream(directory + "/made");
    if (::ioctl(number, FIONREAD, &m_Pending) != 0 || m_Pending <= 0) {
      Problem("no event queued on " + std::to_string(number));
    }
  }
  std::string Check() const override {
    int pending = 0;
    if (::ioctl(m_Number, FIONREAD, &pending) != 0) return "queue closed";
    if (pending != m_Pending) {
      return "queue holds " + std::to_string(pending) + " bytes, not " +
             std::to_string(m_Pending);
    }
    alignas(inotify_event) char buffer[4096];
    const ssize_t n = ::read(m_Number, buffer, sizeof buffer);
    inotify_event event{};
    if (n < static_cast<ssize_t>(sizeof event)) return "queue unreadable";
    std::memcpy(&event, buffer, sizeof event);
    if ((event.mask & IN_CREATE) == 0) return "queue's event changed";
    return "";
  }

 private:
  int m_Number;
  int m_Pending = 0;
};

bool RefuseKcmp() {
  scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
  const bool done =
      filter != nullptr &&
      seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(kcmp), 0) == 0 &&
      seccomp_load(filter) == 0;
  seccomp_release(filter);
  const pid_t self = ::getpid();
  return done && ::syscall(SYS_kcmp, self, self, KCMP_FILE, 0, 1) == -1 &&
         errno == EPERM;
}

// Writes the dictionary file anew with `greeting`, its size unchanged when
// `greeting` has the old one's length, and waits until the file system's
// clock gives it a time of its own (a coarse clock gives a rewrite at once
// the same time).
void Rewrite(const std::string& path, const std::string& greeting) {
  struct stat before {};
  ::stat(path.c_str(), &before);
  for (;;) {
    std::ofstream(path, std::ios::trunc)
        << "Name fr\n\nKey Greeting\nValue " << greeting << "\n";
    struct stat after {};
    ::stat(path.c_str(), &after);
    if (after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
        after.st_mtim.tv_nsec != before.st_mtim.tv_nsec) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The descriptors open in this process, by number, with what they name.
std::vector<std::string> OpenDescriptors() {
  std::vector<std::string> open;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const auto target = std::filesystem::read_symlink(entry.path(), error);
    open.push_back(entry.path().filename().string() + " " + target.string());
  }
  return open;
}

// Whether a child started with system() sees the log among its descriptors.
void CheckChildDescriptors(const std::string& hostDirectory, const char* when) {
  const std::string seen = hostDirectory + "/child-descriptors";
  const std::string command = "ls -l /proc/self/fd/ > '" + seen + "' 2>&1";
  if (std::system(command.c_str()) != 0) Problem("system() failed");
  std::ifstream in(seen);
  const std::string listing((std::istreambuf_iterator<char>(in)),
                            std::istreambuf_iterator<char>());
  if (listing.find("translate.log") != std::string::npos) {
    Problem(std::string("a system() child sees the log ") + when + ":\n" +
            listing);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const std::string dictionaryFile = argv[1];
  const std::string hostDirectory = argv[2];
  const int shift = std::atoi(argv[3]);
  if (argc > 4 && std::strcmp(argv[4], "nokcmp") == 0 && !RefuseKcmp()) {
    std::printf("cannot refuse kcmp\n");
    return 3;
  }
  std::setvbuf(stdout, nullptr, _IONBF, 0);

  // The library at work before the host goes daemon: it has had every
  // descriptor it will ever hold.
  Dictionary("Greeting");
  Dictionary("MissingOne");
  Bundle("Greeting");
  Bundle("MissingOne");
  CheckChildDescriptors(hostDirectory, "at first");

  // Every descriptor from 3 up closed, the host's own objects opened under
  // the numbers.
  ::close_range(kFirst, ~0U, 0);
  std::vector<std::unique_ptr<HostObject>> objects;
  for (int number = kFirst; number <= kLast; ++number) {
    switch ((number + shift) % 3) {
      case 0:
        objects.push_back(std::make_unique<HostFileObject>(
            number, hostDirectory + "/file" + std::to_string(number)));
        break;
      case 1:
        objects.push_back(
            std::make_unique<HostSet>(number, kParked + 2 * number));
        break;
      default:
        objects.push_back(std::make_unique<HostQueue>(
            number, hostDirectory + "/watched" + std::to_string(number)));
        break;
    }
  }
  const std::vector<std::string> before = OpenDescriptors();

  // The library again.
  Dictionary("Greeting");
  Dictionary("MissingTwo");
  Bundle("MissingTwo");
  Rewrite(dictionaryFile, "Bonsoir");  // the same size
  Dictionary("Greeting");
  Rewrite(dictionaryFile, "Salut");  // another size
  Dictionary("Greeting");
  Rewrite(dictionaryFile, "Coucou!");  // the first size again
  Dictionary("Greeting");
  CRyXlate::FreeCache();
  Dictionary("MissingThree");
  CheckChildDescriptors(hostDirectory, "later");

  for (std::size_t i = 0; i < objects.size(); ++i) {
    const std::string problem = objects[i]->Check();
    if (!problem.empty()) Problem(std::to_string(kFirst + i) + ": " + problem);
  }
  // Nothing else is left open but the log.
  for (const std::string& open : OpenDescriptors()) {
    bool known = open.find("translate.log") != std::string::npos;
    for (const std::string& old : before) known = known || old == open;
    // The listing's own descriptor of /proc/self/fd.
    known = known || open.find("/proc/") != std::string::npos;
    if (!known) Problem("left open: " + open);
  }
  std::printf("host: %s\n", g_Problems.empty() ? "untouched" : "");
  std::fputs(g_Problems.c_str(), stdout);
  return 0;
}
