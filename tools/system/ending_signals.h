// SPDX-License-Identifier: Apache-2.0
// What a signal that ends the tool takes with it: the temporary files and
// scratch directories the tool has made and not yet removed or renamed.
//
//   RemovedOnSignal slot(RemovedOnSignal::Kind::kTree);
//   {
//     const BlockedEndingSignals blocked;  // made and armed as one step
//     make the directory at `path`;
//     slot.Arm(path);
//   }
//   ... use it ...
//   { const BlockedEndingSignals blocked; remove it; slot.Disarm(); }
//
// The handlers are installed at the first slot taken, for SIGHUP, SIGINT,
// SIGQUIT and SIGTERM (each only when the tool was not started with it
// ignored, as a job in the background is); SIGXFSZ is ignored, so that a
// write past the file size limit fails as on a full disk. A handler
// removes what the armed slots name and ends the process by the signal.
// Handlers do not outlive an exec, so children start with the signals as
// they were.
#ifndef RYXLATE_TOOLS_ENDING_SIGNALS_H_
#define RYXLATE_TOOLS_ENDING_SIGNALS_H_

#include <signal.h>

#include <string>

namespace ryxtool {

struct SignalPlace;  // ending_signals.cpp

// One of a few process-wide places a handler reads. A slot that finds all
// places taken, or a path too long for one, removes nothing on a signal
// (the tool goes on without). Safe to use from several threads, one object
// per thread.
class RemovedOnSignal {
 public:
  enum class Kind {
    kFile,  // unlinked
    kTree,  // a directory, removed with everything in it; links in it are
            // removed, never followed
  };

  explicit RemovedOnSignal(Kind kind);
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

  // From now on an ending signal removes `path`. Call with the signals
  // blocked, right after the object at `path` came into being.
  void Arm(const std::string& path);
  // An ending signal no longer removes anything of this slot. Call with the
  // signals blocked, right after the object was removed or renamed.
  void Disarm();

 private:
  SignalPlace* m_Place = nullptr;
};

// Holds the ending signals off for the object's life (for the calling
// thread), so that a file or directory comes into being, or goes, together
// with the arming of its slot.
class BlockedEndingSignals {
 public:
  BlockedEndingSignals();
  ~BlockedEndingSignals();
  BlockedEndingSignals(const BlockedEndingSignals&) = delete;
  BlockedEndingSignals& operator=(const BlockedEndingSignals&) = delete;

 private:
  sigset_t m_Old;
};

// Removes the directory `path` with everything in it, as a handler does:
// no allocation, only async-signal-safe calls, a symbolic link removed and
// never followed, at most 32 directories deep. Exposed for tests.
void RemoveTreeForSignal(const char* path);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_ENDING_SIGNALS_H_
