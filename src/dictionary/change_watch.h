// SPDX-License-Identifier: Apache-2.0
// ChangeWatch: when a cached dictionary translator has to look at its files.
//
// A cached translator is rebuilt when a file it read has changed or gone:
// CRealRyXlate::IsDirty, the status query of every such file, path walk
// included. Run on every request, those queries cost far more than the rest
// of the request. So the process keeps one change-notification queue, with
// watches on every file a cached translator read and on every directory of
// its path; a request reads the queued changes without blocking and runs the
// status queries only when one may concern the translator. What a request
// notices is exactly what the status queries alone would notice, because
// every change that could alter their answer is reported before the call
// that made it returns:
//   - a file written, touched or deleted: on the file and in its directory;
//   - a file replaced by a rename, a directory of the path renamed or
//     deleted: in the directory above it, under the entry's name.
// A change reported is only a reason to ask; the answer is still the file's
// modification time, so a change within the same second that keeps the time
// goes unnoticed as before.
//
// Whether anything is queued is asked of a probe of the queue (see
// RyWatchOpenProbe), one system call that looks at the kernel's list of
// ready queues, filled as each change is queued; it is as exact as asking the
// queue and cheaper.
//
// Hosts close descriptors they did not open (a daemon closes every one from
// 3 up) and open files of their own under the same numbers. So before the
// queue is read, a watch is set or ended, or a descriptor is closed, the
// numbers are checked to still name the library's own queue and probe
// (RyWatchOwned); when one does not, it is left to its new owner, the rest
// are closed, and a fresh queue and probe are opened, with every translator
// asking once, as after lost events. Asking whether anything is pending
// checks nothing, so a quiet request stays one system call: the probe holds
// a descriptor of the queue of its own and reports the next change even when
// the queue's number was closed, and a probe number closed or taken by a
// file fails the question. What is left unseen: a probe number taken by a
// readiness set of the host's with nothing ready answers "nothing pending"
// until the next translator is watched or let go of, and asking a set of the
// host's that has something ready takes its edge-triggered readiness once.
//
// A translator falls back to the status queries on every request when its
// files cannot be watched exactly: a path through a symbolic link, a
// relative path or one with "." or "..", a file system whose changes may
// bypass this kernel (network, FUSE, layered or unknown ones), no queue or no
// watch to be had (the per-user limits). After lost events (a full queue) and
// in a child process after fork, every translator asks once more and is
// watched again.
#ifndef RYXLATE_DICTIONARY_CHANGE_WATCH_H_
#define RYXLATE_DICTIONARY_CHANGE_WATCH_H_

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "common/thread_safety.h"
#include "dictionary/real_xlate.h"

namespace ryx {

class ChangeWatch {
 public:
  // The process's one instance, made at its first use and never destroyed
  // (translators kept at exit may still be asked about). Every member
  // function is called with CRealRyXlate::c_TableLock held.
  static ChangeWatch& Instance();

  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

  // Starts watching the files `xlate` read; called when the cache takes its
  // reference. The queue is opened here the first time. The next IsDirty
  // of `xlate` runs the status queries (a change between reading and
  // watching is seen there); later ones allocate nothing unless a change
  // is reported. Never throws: a translator that cannot be registered (no
  // memory) is answered by the status queries every time.
  void Watch(const CRealRyXlate& xlate) noexcept
      RYX_REQUIRES(CRealRyXlate::c_TableLock);

  // Stops watching for `xlate`; called before the cache lets it go. A
  // translator never watched is accepted.
  void Forget(const CRealRyXlate& xlate) noexcept
      RYX_REQUIRES(CRealRyXlate::c_TableLock);

  // Whether a file `xlate` read has changed or gone, as xlate.IsDirty()
  // tells; that is asked only when a queued change may concern `xlate`, and
  // every time for a translator that is not watched.
  bool IsDirty(const CRealRyXlate& xlate)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);

  // Whether `xlate` is answered from the queue (false: status queries on
  // every request). For tests.
  bool IsWatched(const CRealRyXlate& xlate) const
      RYX_REQUIRES(CRealRyXlate::c_TableLock);

  // With `force` true, translators watched from then on are answered by
  // the status queries on every request, as where watching is impossible.
  // For tests of that path.
  static void ForceStatusQueries(bool force);

  // The descriptors in use: the queue, its probe and the probe's own
  // descriptor of the queue (-1 for one not had). For tests.
  struct Descriptors {
    int queue;
    int probe;
    int held;
  };
  Descriptors InUse() const RYX_REQUIRES(CRealRyXlate::c_TableLock) {
    return Descriptors{m_Queue, m_Probe, m_ProbeHeld};
  }

 private:
  // A watch's reason to concern a translator: an event under `name` in a
  // watched directory, or ("") any event on the watched file itself.
  struct Interest {
    const CRealRyXlate* xlate;
    std::string name;
  };
  struct State {
    std::vector<int> watches;  // with repeats, one per interest
    bool watched = false;
    bool suspect = false;  // a change may concern it: watch again and ask
    bool check = false;    // ask once (the request after watching began)
    uint64_t epoch = 0;
  };
  class Reader;

  ChangeWatch() = default;
  ~ChangeWatch() = default;

  // Whether `state` needs no look at the files while nothing is pending.
  bool IsQuiet(const State& state) const
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Notes `xlate` as quiet at the current generation.
  void Remember(const CRealRyXlate& xlate)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // In a child process after fork, the first call of any member lets go of
  // the parent's queue, opens its own and has every translator watched again.
  void LeaveInheritedQueue() noexcept RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Opens the queue and its probe; either is -1 when it cannot be had.
  void OpenQueue() noexcept RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Whether the queue's descriptors are all still the library's own (or
  // there is no queue). When one is not, Replace runs and the answer is
  // false. Called before the queue is read, watched or closed.
  bool KeepOwnQueue() noexcept RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Closes those of the queue's descriptors that `owned` (RyWatchOwned's
  // answer) finds still the library's (never a number someone else's file
  // has taken), drops every watch, has
  // every translator ask once and be watched again, as after lost events,
  // and opens a fresh queue and probe.
  void Replace(unsigned owned) noexcept RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Reads the queue, marking the translators concerned; false when nothing
  // was pending (or there is no queue), and then nothing changed. Adds and
  // removes no state.
  bool Drain() RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // One reported change.
  void Changed(int watch, unsigned kinds, const char* name)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // (Re)sets the watches of `xlate`; on failure it is left unwatched.
  void Arm(const CRealRyXlate& xlate, State& state) noexcept
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Adds the watches for one file path to `out`; false when the path cannot
  // be watched exactly.
  bool WatchPath(const std::string& path,
                 std::vector<std::pair<int, std::string>>& out)
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Removes the interests of `xlate` on `watch`.
  void Unregister(const CRealRyXlate& xlate, int watch) noexcept
      RYX_REQUIRES(CRealRyXlate::c_TableLock);
  // Ends `watch` when no interest is left on it.
  void Release(int watch) noexcept RYX_REQUIRES(CRealRyXlate::c_TableLock);

  int m_Queue RYX_GUARDED_BY(CRealRyXlate::c_TableLock) = -1;
  // Asked whether events are queued, instead of the queue itself (the
  // cheaper question); -1 when none could be had, and then the queue is
  // asked.
  int m_Probe RYX_GUARDED_BY(CRealRyXlate::c_TableLock) = -1;
  // The probe's own descriptor of the queue.
  int m_ProbeHeld RYX_GUARDED_BY(CRealRyXlate::c_TableLock) = -1;
  uint64_t m_Epoch RYX_GUARDED_BY(CRealRyXlate::c_TableLock) = 0;
  // Counts every change that may alter any translator's state (a watch set
  // or ended, events read, the queue replaced or lost).
  uint64_t m_Generation RYX_GUARDED_BY(CRealRyXlate::c_TableLock) = 0;
  // The translator last found quiet, and the generation it was found at.
  const CRealRyXlate* m_QuietXlate RYX_GUARDED_BY(CRealRyXlate::c_TableLock) =
      nullptr;
  uint64_t m_QuietGeneration RYX_GUARDED_BY(CRealRyXlate::c_TableLock) = 0;
  boost::unordered_flat_map<int, std::vector<Interest>> m_Interests
      RYX_GUARDED_BY(CRealRyXlate::c_TableLock);
  boost::unordered_flat_map<const CRealRyXlate*, State> m_States
      RYX_GUARDED_BY(CRealRyXlate::c_TableLock);
};

}  // namespace ryx

#endif  // RYXLATE_DICTIONARY_CHANGE_WATCH_H_
