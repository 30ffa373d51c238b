// SPDX-License-Identifier: Apache-2.0
// Linux implementation of change notification (inotify) and of the file
// system question that tells whether to trust it.
#include <fcntl.h>
#include <limits.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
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
    if (n >= 0) return n > 0 ? 1 : 0;
    if (errno != EINTR) return -1;
  }
}

int RyWatchClose(int queue) { return ::close(queue) == 0 ? 0 : -1; }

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
