// SPDX-License-Identifier: Apache-2.0
#include "dictionary/change_watch.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "ryi18n.h"

namespace ryx {

namespace {

// Set in a child process right after fork: the queue it inherited is the
// parent's, and reading it would take the parent's events away.
std::atomic<bool> s_Forked{false};
std::atomic<bool> s_ForceStatusQueries{false};

void OnForkChild() { s_Forked.store(true, std::memory_order_relaxed); }

}  // namespace

class ChangeWatch::Reader final : public CRyWatchCallback {
 public:
  explicit Reader(ChangeWatch& watch) : m_Watch(watch) {}
  // Called only from Drain, which holds the table lock; the analysis cannot
  // follow the call through the platform's reading.
  void changed(int watch, unsigned kinds,
               const char* name) override RYX_NO_THREAD_SAFETY_ANALYSIS {
    m_Watch.Changed(watch, kinds, name);
  }

 private:
  ChangeWatch& m_Watch;
};

ChangeWatch& ChangeWatch::Instance() {
  static ChangeWatch* const instance = [] {
    pthread_atfork(nullptr, nullptr, &OnForkChild);
    return new ChangeWatch();
  }();
  return *instance;
}

void ChangeWatch::ForceStatusQueries(bool force) {
  s_ForceStatusQueries.store(force, std::memory_order_relaxed);
}

void ChangeWatch::LeaveInheritedQueue() noexcept {
  if (!s_Forked.load(std::memory_order_relaxed) ||
      !s_Forked.exchange(false, std::memory_order_relaxed)) {
    return;
  }
  // The queue inherited through fork is still the parent's: adding,
  // removing or reading its watches here would change what the parent
  // sees. This process lets go of its copy, opens its own and watches every
  // translator again. The child may have closed the copies and opened files
  // of its own under their numbers (a daemon does so after fork): only what
  // is still the copy is closed.
  Replace(RyWatchOwned(m_Queue, m_Probe, m_ProbeHeld));
}

bool ChangeWatch::KeepOwnQueue() noexcept {
  if (m_Queue < 0) return true;
  constexpr unsigned all =
      kRyWatchOwnsQueue | kRyWatchOwnsProbe | kRyWatchOwnsHeld;
  const unsigned expected = m_Probe >= 0 ? all : kRyWatchOwnsQueue;
  const unsigned owned = RyWatchOwned(m_Queue, m_Probe, m_ProbeHeld);
  if (owned == expected) return true;
  Replace(owned);
  return false;
}

void ChangeWatch::Replace(unsigned owned) noexcept {
  if (owned & kRyWatchOwnsProbe) RyWatchClose(m_Probe);
  if (owned & kRyWatchOwnsHeld) RyWatchClose(m_ProbeHeld);
  if (owned & kRyWatchOwnsQueue) RyWatchClose(m_Queue);
  m_Queue = m_Probe = m_ProbeHeld = -1;
  m_Interests.clear();
  for (auto& entry : m_States) entry.second.watches.clear();
  ++m_Generation;
  ++m_Epoch;  // changes may have been missed: every translator asks again
  OpenQueue();
}

void ChangeWatch::Watch(const CRealRyXlate& xlate) noexcept {
  LeaveInheritedQueue();
  ++m_Generation;
  if (m_Queue < 0) OpenQueue();
  State* state = nullptr;
  try {
    state = &m_States[&xlate];
  } catch (...) {
    return;  // not registered: IsDirty asks every time
  }
  state->epoch = m_Epoch;
  Arm(xlate, *state);
  // A change between reading the files and setting the watches is seen by
  // the status queries of the next request.
  state->check = true;
}

void ChangeWatch::Forget(const CRealRyXlate& xlate) noexcept {
  LeaveInheritedQueue();
  ++m_Generation;  // its address may be reused by another translator
  const auto found = m_States.find(&xlate);
  if (found == m_States.end()) return;
  const std::vector<int> watches = std::move(found->second.watches);
  m_States.erase(found);
  // A queue replaced took these watches with it.
  if (!watches.empty() && !KeepOwnQueue()) return;
  for (const int watch : watches) Unregister(xlate, watch);
  for (const int watch : watches) Release(watch);
}

void ChangeWatch::OpenQueue() noexcept {
  m_Queue = RyWatchOpen();
  m_Probe = RyWatchOpenProbe(m_Queue, &m_ProbeHeld);  // -1 without a queue
}

bool ChangeWatch::IsWatched(const CRealRyXlate& xlate) const {
  const auto found = m_States.find(&xlate);
  return found != m_States.end() && found->second.watched;
}

bool ChangeWatch::IsDirty(const CRealRyXlate& xlate) {
  LeaveInheritedQueue();
  // The translator's state is read before the queue is asked: when nothing
  // is pending, that is the answer, and the request reads no more of these
  // tables after the system call. The translator last found quiet, with no
  // change to any state since, is not even looked up. Reading the queue
  // marks states but never adds or removes one, so `found` stays valid.
  const bool remembered =
      &xlate == m_QuietXlate && m_QuietGeneration == m_Generation;
  auto found = m_States.end();
  if (!remembered) found = m_States.find(&xlate);
  const bool quiet =
      remembered || (found != m_States.end() && IsQuiet(found->second));
  if (!Drain() && quiet) {
    Remember(xlate);
    return false;
  }
  if (found == m_States.end()) found = m_States.find(&xlate);
  if (found == m_States.end()) return xlate.IsDirty();
  State& state = found->second;
  if (state.epoch != m_Epoch) {
    state.epoch = m_Epoch;
    state.suspect = true;
  }
  if (state.suspect) {
    // Watched again before asking: a change after the answer is then
    // reported, one before it is in the answer.
    state.suspect = false;
    state.check = false;
    Arm(xlate, state);
    return xlate.IsDirty();
  }
  if (state.check || !state.watched) {
    state.check = false;
    return xlate.IsDirty();
  }
  Remember(xlate);
  return false;
}

bool ChangeWatch::IsQuiet(const State& state) const {
  return state.watched && !state.suspect && !state.check &&
         state.epoch == m_Epoch;
}

void ChangeWatch::Remember(const CRealRyXlate& xlate) {
  m_QuietXlate = &xlate;
  m_QuietGeneration = m_Generation;
}

bool ChangeWatch::Drain() {
  LeaveInheritedQueue();
  if (m_Queue < 0) return false;
  const int pending =
      m_Probe >= 0 ? RyWatchProbePending(m_Probe) : RyWatchPending(m_Queue);
  if (pending == 0) return false;
  ++m_Generation;
  // Before the queue is read, it must still be the library's: a number the
  // host closed and opened a file of its own under would give the host's
  // bytes away. The quiet path does not look (one system call); the probe
  // reports a change or fails when its queue or itself is gone.
  if (!KeepOwnQueue()) return true;
  Reader reader(*this);
  if (pending < 0 || RyWatchRead(m_Queue, &reader) < 0) {
    Replace(RyWatchOwned(m_Queue, m_Probe, m_ProbeHeld));
  }
  return true;
}

void ChangeWatch::Changed(int watch, unsigned kinds, const char* name) {
  if (kinds & kRyWatchOverflow) {
    ++m_Epoch;  // changes were lost: every translator asks again
    return;
  }
  const auto found = m_Interests.find(watch);
  if (found == m_Interests.end()) return;
  const bool whole = (kinds & (kRyWatchSelf | kRyWatchGone)) != 0;
  for (const Interest& interest : found->second) {
    if (whole || interest.name.empty() || interest.name == name) {
      const auto state = m_States.find(interest.xlate);
      if (state != m_States.end()) state->second.suspect = true;
    }
  }
  if (kinds & kRyWatchGone) m_Interests.erase(found);
}

void ChangeWatch::Arm(const CRealRyXlate& xlate, State& state) noexcept {
  // Watches are set and ended on the library's own queue only; a queue
  // replaced here has already let go of the old watches.
  KeepOwnQueue();
  std::vector<int> old;
  old.swap(state.watches);
  state.watched = false;
  // The old interests go first; their watches are ended only after the new
  // ones are set, so that a watch both need is kept.
  for (const int watch : old) Unregister(xlate, watch);
  std::vector<std::pair<int, std::string>> fresh;
  try {
    bool exact =
        m_Queue >= 0 && !s_ForceStatusQueries.load(std::memory_order_relaxed);
    for (int slot = 0; slot < 4 && exact; ++slot) {
      if (xlate.m_FilePath[slot].empty() || xlate.m_FileTime[slot] == 0)
        continue;
      exact = WatchPath(xlate.m_FilePath[slot], fresh);
    }
    if (exact) {
      state.watches.reserve(fresh.size());
      for (auto& [watch, name] : fresh) {
        m_Interests[watch].push_back(Interest{&xlate, std::move(name)});
        state.watches.push_back(watch);
      }
      state.watched = true;
    }
  } catch (...) {
    // No memory: the translator asks on every request.
    state.watches.clear();
    state.watched = false;
  }
  if (!state.watched) {
    for (const auto& entry : fresh) {
      Unregister(xlate, entry.first);
      Release(entry.first);
    }
  }
  for (const int watch : old) Release(watch);
}

bool ChangeWatch::WatchPath(const std::string& path,
                            std::vector<std::pair<int, std::string>>& out) {
  if (path.empty() || path[0] != '/') return false;
  std::string directory = "/";
  std::size_t at = 1;
  while (at < path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(at, end - at);
    at = end + 1;
    if (name.empty()) continue;
    if (name == "." || name == "..") return false;
    const bool last = end == path.size();
    // The directory is watched before its entry is looked at, so that a
    // replacement after the look is reported.
    if (!RyWatchSeesAllChanges(directory.c_str())) return false;
    const int watch = RyWatchAdd(m_Queue, directory.c_str(),
                                 kRyWatchNames | (last ? kRyWatchContent : 0));
    if (watch < 0) return false;
    out.emplace_back(watch, name);
    std::string next = directory;
    if (next.back() != '/') next += '/';
    next += name;
    struct stat st;
    if (RyLinkStat(next.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return false;
    if (last) {
      if (!S_ISREG(st.st_mode) || !RyWatchSeesAllChanges(next.c_str()))
        return false;
      const int file =
          RyWatchAdd(m_Queue, next.c_str(), kRyWatchContent | kRyWatchSelf);
      if (file < 0) return false;
      out.emplace_back(file, std::string());
      return true;
    }
    directory = std::move(next);
  }
  return false;  // the path names no file
}

void ChangeWatch::Unregister(const CRealRyXlate& xlate, int watch) noexcept {
  const auto found = m_Interests.find(watch);
  if (found == m_Interests.end()) return;
  auto& interests = found->second;
  interests.erase(
      std::remove_if(interests.begin(), interests.end(),
                     [&](const Interest& i) { return i.xlate == &xlate; }),
      interests.end());
}

void ChangeWatch::Release(int watch) noexcept {
  const auto found = m_Interests.find(watch);
  if (found != m_Interests.end()) {
    if (!found->second.empty()) return;
    m_Interests.erase(found);
  }
  // No translator needs it any more, or it was set for a path that turned
  // out not to be watchable. (A watch already gone is refused harmlessly.)
  if (m_Queue >= 0) RyWatchRemove(m_Queue, watch);
}

}  // namespace ryx
