// SPDX-License-Identifier: Apache-2.0
#include "system/ending_signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace ryxtool {

// A path a handler removes while `armed`; `taken` while an object owns it.
struct SignalPlace {
  std::atomic<bool> armed{false};
  std::atomic<bool> taken{false};
  RemovedOnSignal::Kind kind = RemovedOnSignal::Kind::kFile;
  char path[PATH_MAX];
};

namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

SignalPlace g_Places[8];

constexpr int kMaxDepth = 32;

// Empties the directory open as `fd` (closed here), `depth` levels down.
void EmptyDirectory(int fd, int depth) {
  alignas(dirent64) char buffer[2048];
  for (;;) {
    // Entries go while they are read: read from the start again until a
    // pass removes nothing.
    if (::lseek(fd, 0, SEEK_SET) != 0) break;
    bool removed = false;
    ssize_t got;
    while ((got = ::getdents64(fd, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
          continue;
        if (::unlinkat(fd, name, 0) == 0) {
          removed = true;
          continue;
        }
        if (errno != EISDIR && errno != EPERM) continue;
        if (depth >= kMaxDepth) continue;
        const int sub = ::openat(
            fd, name,
            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (sub < 0) continue;
        EmptyDirectory(sub, depth + 1);
        if (::unlinkat(fd, name, AT_REMOVEDIR) == 0) removed = true;
      }
    }
    if (!removed) break;
  }
  ::close(fd);
}

extern "C" void RemoveAndEnd(int signal) {
  const int savedErrno = errno;
  for (SignalPlace& place : g_Places) {
    if (!place.armed.load()) continue;
    if (place.kind == RemovedOnSignal::Kind::kFile) {
      ::unlink(place.path);
    } else {
      RemoveTreeForSignal(place.path);
    }
  }
  errno = savedErrno;
  // Ends as the signal would have: the handler is gone and the signal,
  // blocked while this runs, is delivered again when it returns.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

extern "C" void IgnoreSignal(int) {}

void CatchEndingSignals() {
  static const bool caught = [] {
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXFSZ}) {
      struct sigaction old {};
      if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
        continue;
      struct sigaction now {};
      now.sa_handler = signal == SIGXFSZ ? IgnoreSignal : RemoveAndEnd;
      sigemptyset(&now.sa_mask);
      // One handler at a time: a second ending signal waits for the first
      // to finish removing.
      for (const int other : kEndingSignals) sigaddset(&now.sa_mask, other);
      ::sigaction(signal, &now, nullptr);
    }
    return true;
  }();
  (void)caught;
}

}  // namespace

void RemoveTreeForSignal(const char* path) {
  const int fd =
      ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  EmptyDirectory(fd, 1);
  ::rmdir(path);
}

RemovedOnSignal::RemovedOnSignal(Kind kind) {
  CatchEndingSignals();
  for (SignalPlace& place : g_Places) {
    if (!place.taken.exchange(true)) {
      m_Place = &place;
      m_Place->kind = kind;
      break;
    }
  }
}

RemovedOnSignal::~RemovedOnSignal() {
  if (m_Place == nullptr) return;
  m_Place->armed.store(false);
  m_Place->taken.store(false);
}

void RemovedOnSignal::Arm(const std::string& path) {
  if (m_Place == nullptr || path.size() >= sizeof m_Place->path) return;
  std::memcpy(m_Place->path, path.c_str(), path.size() + 1);
  m_Place->armed.store(true);
}

void RemovedOnSignal::Disarm() {
  if (m_Place != nullptr) m_Place->armed.store(false);
}

BlockedEndingSignals::BlockedEndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  ::pthread_sigmask(SIG_BLOCK, &set, &m_Old);
}

BlockedEndingSignals::~BlockedEndingSignals() {
  ::pthread_sigmask(SIG_SETMASK, &m_Old, nullptr);
}

}  // namespace ryxtool
