// SPDX-License-Identifier: Apache-2.0
// Linux implementation of change notification (inotify) and of the file
// system question that tells whether to trust it.
#include <fcntl.h>
#include <limits.h>
#include <linux/kcmp.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ryi18n.h"

namespace {

uint32_t KernelMask(unsigned kinds) {
  uint32_t mask = 0;
  if (kinds & kRyWatchContent) mask |= IN_MODIFY | IN_ATTRIB;
  if (kinds & kRyWatchNames)
    mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  if (kinds & kRyWatchSelf) mask |= IN_DELETE_SELF | IN_MOVE_SELF;
  return mask;
}

unsigned Kinds(uint32_t mask) {
  unsigned kinds = 0;
  if (mask & (IN_MODIFY | IN_ATTRIB)) kinds |= kRyWatchContent;
  if (mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO))
    kinds |= kRyWatchNames;
  if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
    kinds |= kRyWatchSelf;
  if (mask & IN_IGNORED) kinds |= kRyWatchGone;
  if (mask & IN_Q_OVERFLOW) kinds |= kRyWatchOverflow;
  return kinds;
}

// File systems whose every change passes through this kernel's own file
// layer, so that a watch reports it (statfs f_type values).
constexpr int64_t kLocalFileSystems[] = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // XFS
    0x9123683E,  // Btrfs
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0xF2F52010,  // F2FS
    0x3153464A,  // JFS
    0x52654973,  // ReiserFS
    0xCA451A4E,  // bcachefs
    0x2FC12FC1,  // ZFS
};

// The data of the probe's one registration. A ready event with other data
// comes from a readiness set that is not the probe: its number was closed
// and now names someone else's set.
constexpr uint64_t kProbeMark = 0x52595741544348ULL;

// The answers of kcmp about two descriptors of this process.
enum class Same { kYes, kNo, kUnknown };

Same KernelCompare(int type, int fd, unsigned long other) {
  const pid_t self = ::getpid();
  const long result = ::syscall(SYS_kcmp, self, self, type, fd, other);
  if (result == 0) return Same::kYes;
  if (result > 0) return Same::kNo;
  // EBADF: a number is not open (or not the set it should be), so it is not
  // the library's. ENOSYS, EPERM (a system-call filter) and EINVAL (a kernel
  // without the comparison, or a set number that is no set) leave the
  // question to the descriptor's kind.
  return errno == EBADF || errno == ENOENT ? Same::kNo : Same::kUnknown;
}

// Whether `a` and `b` name one open file.
Same SameFile(int a, int b) {
  return KernelCompare(KCMP_FILE, a, static_cast<unsigned long>(b));
}

// Whether the readiness set `set` holds, under the number `number`, the open
// file that `fd` names.
Same SetHolds(int set, int number, int fd) {
  kcmp_epoll_slot slot{};
  slot.efd = static_cast<uint32_t>(set);
  slot.tfd = static_cast<uint32_t>(number);
  slot.toff = 0;
  return KernelCompare(KCMP_EPOLL_TFD, fd,
                       reinterpret_cast<unsigned long>(&slot));
}

// Whether `fd` is open and names an object of the kind whose /proc link is
// `link`. The library's objects have no file type in their mode (anonymous
// inodes), unlike files, pipes, sockets and devices; the link tells a queue
// from a readiness set from the rest. Without /proc, the mode alone decides.
bool IsKind(int fd, const char* link) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || (st.st_mode & S_IFMT) != 0) return false;
  char path[40];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  char target[64];
  const ssize_t n = ::readlink(path, target, sizeof target);
  if (n < 0) return true;  // open (fstat said so), but no /proc to ask
  const std::size_t length = std::strlen(link);
  return static_cast<std::size_t>(n) == length &&
         std::memcmp(target, link, length) == 0;
}

constexpr char kQueueLink[] = "anon_inode:inotify";
constexpr char kProbeLink[] = "anon_inode:[eventpoll]";

}  // namespace

int RyWatchOpen() {
  const int queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  return queue >= 0 ? queue : -1;
}

int RyWatchAdd(int queue, const char* path, unsigned kinds) {
  if (path == nullptr || queue < 0) return -1;
  const uint32_t mask = KernelMask(kinds);
  if (mask == 0) return -1;
  const int watch =
      ::inotify_add_watch(queue, path, mask | IN_MASK_ADD | IN_DONT_FOLLOW);
  return watch >= 0 ? watch : -1;
}

int RyWatchRemove(int queue, int watch) {
  return ::inotify_rm_watch(queue, watch) == 0 ? 0 : -1;
}

int RyWatchRead(int queue, CRyWatchCallback* cb) {
  if (cb == nullptr || queue < 0) return -1;
  // Room for many events at once; one event with the longest name fits.
  alignas(inotify_event) char buffer[16 * 1024];
  static_assert(sizeof buffer >= sizeof(inotify_event) + NAME_MAX + 1,
                "one event with the longest name fits the buffer");
  int reported = 0;
  for (;;) {
    const ssize_t n = ::read(queue, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return reported;
      return -1;
    }
    if (n == 0) return reported;
    for (ssize_t at = 0;
         at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      inotify_event event;
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = event.len > 0 ? buffer + at + sizeof event : "";
      cb->changed(event.wd, Kinds(event.mask), name);
      ++reported;
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
}

int RyWatchPending(int queue) {
  int bytes = 0;
  if (queue < 0 || ::ioctl(queue, FIONREAD, &bytes) != 0) return -1;
  return bytes > 0 ? 1 : 0;
}

int RyWatchOpenProbe(int queue, int* held) {
  if (held == nullptr) return -1;
  *held = -1;
  if (queue < 0) return -1;
  const int reference = ::fcntl(queue, F_DUPFD_CLOEXEC, 0);
  if (reference < 0) return -1;
  const int probe = ::epoll_create1(EPOLL_CLOEXEC);
  if (probe < 0) {
    ::close(reference);
    return -1;
  }
  epoll_event interest{};
  interest.events = EPOLLIN;  // level-triggered: ready while events are queued
  interest.data.u64 = kProbeMark;
  // Registered under the second descriptor: the registration lasts while any
  // descriptor of the queue is open, so it outlives a close of `queue`.
  if (::epoll_ctl(probe, EPOLL_CTL_ADD, reference, &interest) != 0) {
    ::close(probe);
    ::close(reference);
    return -1;
  }
  *held = reference;
  return probe;
}

int RyWatchProbePending(int probe) {
  if (probe < 0) return -1;
  epoll_event ready;
  for (;;) {
    const int n = ::epoll_wait(probe, &ready, 1, 0);
    if (n > 0) return ready.data.u64 == kProbeMark ? 1 : -1;
    if (n == 0) return 0;
    if (errno != EINTR) return -1;
  }
}

int RyWatchClose(int queue) { return ::close(queue) == 0 ? 0 : -1; }

unsigned RyWatchOwned(int queue, int probe, int held) {
  // kcmp tells whether two numbers name one open file, and whether a
  // readiness set holds a given file under a given number. The queue and the
  // held descriptor must be one file, and the probe must hold that file under
  // the held number, as it was registered: that ties the three together,
  // where a look at a descriptor's kind cannot tell the library's queue from
  // one of the host's. The kind is what is left where kcmp cannot answer (no
  // such call, a system-call filter).
  const auto kinds = [](int q, int p, int h) {
    unsigned owned = 0;
    if (q >= 0 && IsKind(q, kQueueLink)) owned |= kRyWatchOwnsQueue;
    if (p >= 0 && IsKind(p, kProbeLink)) owned |= kRyWatchOwnsProbe;
    if (h >= 0 && IsKind(h, kQueueLink)) owned |= kRyWatchOwnsHeld;
    return owned;
  };
  if (queue < 0 || held < 0) return kinds(queue, probe, held);
  const Same same = SameFile(queue, held);
  if (same == Same::kUnknown) return kinds(queue, probe, held);
  const auto holds = [&](int fd) {
    return probe < 0 ? Same::kNo : SetHolds(probe, held, fd);
  };
  if (same == Same::kYes) {
    // One file under both numbers: the library's queue, unless the host put
    // a file of its own under both, and that is then no queue.
    if (!IsKind(queue, kQueueLink)) return 0;
    const Same probed = holds(queue);
    const bool own_probe = probed == Same::kYes || (probed == Same::kUnknown &&
                                                    IsKind(probe, kProbeLink));
    return kRyWatchOwnsQueue | kRyWatchOwnsHeld |
           (own_probe ? kRyWatchOwnsProbe : 0u);
  }
  // Two files: the probe tells which one is the library's. When it cannot
  // tell, nothing is claimed: a descriptor left open costs less than one of
  // the host's closed.
  const Same by_queue = holds(queue);
  const Same by_held = holds(held);
  if (by_queue == Same::kUnknown || by_held == Same::kUnknown) return 0;
  unsigned owned = 0;
  if (by_queue == Same::kYes) owned |= kRyWatchOwnsQueue | kRyWatchOwnsProbe;
  if (by_held == Same::kYes) owned |= kRyWatchOwnsHeld | kRyWatchOwnsProbe;
  return owned;
}

bool RyWatchSeesAllChanges(const char* path) {
  if (path == nullptr) return false;
  struct statfs fs;
  if (::statfs(path, &fs) != 0) return false;
  const int64_t type = static_cast<int64_t>(fs.f_type) & 0xFFFFFFFF;
  for (const int64_t local : kLocalFileSystems) {
    if (type == local) return true;
  }
  return false;
}

int RyLinkStat(const char* path, struct stat* st) {
  if (path == nullptr || st == nullptr) return -1;
  return ::lstat(path, st) == 0 ? 0 : -1;
}
