// SPDX-License-Identifier: Apache-2.0
// libryi18n: the platform services that libRyXlate calls.
//
// File status, stream opening, directory creation and traversal, change
// notification and the file-system question that tells whether to trust it,
// environment, executable-path and current-directory queries, UTF-8
// upper-casing and trimming, and the administrator's locale. Linux
// implementation; every function is safe to call from several threads at
// once.
#ifndef RYI18N_H_
#define RYI18N_H_

#include <sys/stat.h>

#include <cstddef>
#include <fstream>
#include <ios>

#define RYI18N_API __attribute__((visibility("default")))

// Fills `st` for `path` (following links). Returns 0 when the path exists,
// -1 otherwise (also for a null path).
RYI18N_API int RyStat(const char* path, struct stat* st);

// Opens `stream` on `path` with `mode`. Afterwards failbit or badbit tell that
// the file could not be opened. A path that names a directory, a FIFO, a device
// or a socket is refused (failbit set): only regular files are read, so a
// translator never blocks on a pipe. Returns 0 when opened, -1 otherwise.
RYI18N_API int RyIfstreamOpen(std::ifstream& stream, const char* path,
                              std::ios_base::openmode mode);

// Opens `stream` on `path` with `mode` (the log uses std::ios_base::app).
// Returns 0 when opened; the caller may also ask stream.is_open(). A file
// that does not exist yet is created with the stream's default permission
// bits, 0666 less the umask.
RYI18N_API int RyOfstreamOpen(std::ofstream& stream, const char* path,
                              std::ios_base::openmode mode);

// As above, but a file that does not exist yet is first created with the
// permission bits `permissions` (less the umask); an existing file keeps its
// own and is not opened twice. Example: RyOfstreamOpen(log, path,
// std::ios_base::app, 0644).
RYI18N_API int RyOfstreamOpen(std::ofstream& stream, const char* path,
                              std::ios_base::openmode mode, int permissions);

// Creates the directory `path` with permission bits `mode` (less the umask).
// Returns 0 when the directory was made.
RYI18N_API int RyMakeDir(const char* path, int mode);

// Trim modes of RyUTF8Trim.
inline constexpr int kRyTrimLeading = 1;
inline constexpr int kRyTrimTrailing = 2;
inline constexpr int kRyTrimBoth = 3;

// Trims white space in place from a writable NUL-terminated UTF-8 text:
// `mode` kRyTrimLeading, kRyTrimTrailing or kRyTrimBoth. `length` is the
// text's length in bytes, or 0 to measure it up to the NUL. `extra` names
// further single-byte characters to treat as white space, or null. White
// space is the six ASCII characters space, tab, line feed, vertical tab,
// form feed and carriage return (so a CR before a line feed goes).
// Returns a pointer into `text` to the trimmed text; a NUL is written after
// its last character. A null text gives null.
RYI18N_API char* RyUTF8Trim(char* text, int mode, std::size_t length,
                            const char* extra);

// The callback of RyTraverseDirectory.
class RYI18N_API CRyTraverseCallback {
 public:
  // Called once per entry; `name` is relative to the traversed directory and
  // `isDirectory` is true for a directory (links are followed). The result is
  // ignored by the traversal.
  virtual bool process(const char* name, bool isDirectory) = 0;

 protected:
  // Callbacks are never deleted through this interface: the traversal only
  // calls process, and the caller owns its own callback object.
  ~CRyTraverseCallback() = default;
};

// Reports every entry of `dir` (not descending into subdirectories, "." and
// ".." left out) to `cb`, on the calling thread and before returning, in
// ascending byte order of the names. Returns 0 when the directory could be
// read, -1 otherwise (then nothing is reported).
RYI18N_API int RyTraverseDirectory(const char* dir, CRyTraverseCallback* cb);

// Change notification. A watch queue collects the changes the kernel reports
// on watched files and directories until they are read; reading never blocks.
// The queue's descriptor is closed on exec. Every function below is safe to
// call from several threads at once on different queues; one queue is read by
// one thread at a time.
//
//   int queue = RyWatchOpen();
//   int watch = RyWatchAdd(queue, "/data/FR", kRyWatchNames | kRyWatchContent);
//   ...
//   RyWatchRead(queue, &callback);  // reports what happened since
//   RyWatchClose(queue);

// What a watch reports, as a bit mask (RyWatchAdd takes the first three; the
// callback of RyWatchRead gets any of them).
// - kRyWatchContent: data written, times or attributes changed, of the watched
//   file or of a file in the watched directory (the name tells which).
// - kRyWatchNames: an entry of the watched directory created, deleted, or
//   renamed from or to its name.
// - kRyWatchSelf: the watched file or directory itself deleted or renamed, or
//   its file system unmounted.
// - kRyWatchGone: the watch no longer exists (removed, or its object gone);
//   the watch number is dead from then on.
// - kRyWatchOverflow: the queue was full and changes were lost (watch -1).
inline constexpr unsigned kRyWatchContent = 1;
inline constexpr unsigned kRyWatchNames = 2;
inline constexpr unsigned kRyWatchSelf = 4;
inline constexpr unsigned kRyWatchGone = 8;
inline constexpr unsigned kRyWatchOverflow = 16;

// Opens a watch queue. Returns its descriptor, or -1 when none can be made
// (the per-user limit of queues, or no change notification).
RYI18N_API int RyWatchOpen();

// Watches `path` on `queue` for `kinds` (kRyWatchContent, kRyWatchNames,
// kRyWatchSelf), added to what the same object is watched for already. A
// final symbolic link is watched itself, not followed. Returns the watch
// number, the same for every path of the same object on one queue, or -1
// (no such path, the per-user limit of watches, a null path or a bad queue).
RYI18N_API int RyWatchAdd(int queue, const char* path, unsigned kinds);

// Ends `watch` on `queue`; a kRyWatchGone report of it follows. Returns 0,
// or -1 for a watch that does not exist.
RYI18N_API int RyWatchRemove(int queue, int watch);

// The callback of RyWatchRead.
class RYI18N_API CRyWatchCallback {
 public:
  // One change: the watch number (-1 for kRyWatchOverflow), what happened,
  // and the entry's name for a change inside a watched directory ("" for
  // the watched object itself).
  virtual void changed(int watch, unsigned kinds, const char* name) = 0;

 protected:
  // Callbacks are never deleted through this interface: the reading only
  // calls changed, and the caller owns its own callback object.
  ~CRyWatchCallback() = default;
};

// Reports every change queued on `queue` to `cb`, oldest first, on the
// calling thread, without waiting for more. Returns the number reported
// (0: nothing was queued), or -1 when the queue cannot be read.
RYI18N_API int RyWatchRead(int queue, CRyWatchCallback* cb);

// Whether changes are queued on `queue`, asked without reading them (one
// cheap query; reading an empty queue costs more). Returns 1 when some are,
// 0 when none are, -1 when the queue cannot be asked.
RYI18N_API int RyWatchPending(int queue);

// Opens a probe of `queue`: a descriptor, closed on exec, that answers the
// same question as RyWatchPending more cheaply (the kernel keeps a list of
// ready queues as changes are queued; asking the probe looks at that list and
// asks the queue itself only when the list names it). The probe watches the
// queue through a second descriptor of it, stored in `*held`, so that it goes
// on answering for the queue even when `queue`'s own descriptor is closed
// (RyWatchRead then fails). Returns the probe, or -1 when none can be made
// (then `*held` is -1). Both are closed with RyWatchClose; `held` may not be
// null.
RYI18N_API int RyWatchOpenProbe(int queue, int* held);

// Whether changes are queued on the queue of `probe`: 1 when some are, 0 when
// none are, -1 when the probe cannot be asked, or when it answers with an
// event that is not its queue's (the number now names another readiness set;
// asking it has then taken that set's edge-triggered readiness). A number
// that now names another set with nothing ready answers 0: only RyWatchOwned
// tells that apart.
RYI18N_API int RyWatchProbePending(int probe);

// Closes `queue`; its watches end with it. Returns 0, or -1 for a bad queue.
RYI18N_API int RyWatchClose(int queue);

// What RyWatchOwned finds still the caller's own, as a bit mask.
inline constexpr unsigned kRyWatchOwnsQueue = 1;
inline constexpr unsigned kRyWatchOwnsProbe = 2;
inline constexpr unsigned kRyWatchOwnsHeld = 4;

// Which of the descriptors of one queue still name what they were opened as:
// `queue` from RyWatchOpen, `probe` and `held` from RyWatchOpenProbe(queue,
// &held). A host may close descriptors it did not open, and its next files
// get their numbers; a number that is not found the caller's own must not be
// read, watched or closed. Pass -1 for a descriptor not had; it is never
// owned. Never reads, changes or closes any of the three.
//
// Where the kernel compares open files (kcmp), the three are checked against
// each other and a number that names someone else's object, of any kind, is
// found out; but when the queue and the held descriptor name different files
// and the probe cannot tell which is the caller's, none is claimed (the probe
// and the queue then stay open unused). Where it does not (a system-call
// filter, an old kernel), a number passes when it names an object of the
// same kind: another queue or readiness set of the host's is not told apart.
// Several system calls: for the paths that act on the descriptors, not for
// every question whether something is pending. Safe from several threads.
RYI18N_API unsigned RyWatchOwned(int queue, int probe, int held);

// Whether the kernel's change notification sees every change below `path`:
// true only on local disk and memory file systems (ext2/3/4, XFS, Btrfs,
// tmpfs and the like); false for network, FUSE and layered file systems,
// for file systems it does not know, and when `path` cannot be asked.
RYI18N_API bool RyWatchSeesAllChanges(const char* path);

// Fills `st` for `path` without following a final symbolic link. Returns 0
// when the path exists, -1 otherwise (also for a null path).
RYI18N_API int RyLinkStat(const char* path, struct stat* st);

// The administrator's locale: the value of the environment variable
// "RYI18N_ADMIN_LOCALE" when it is set and not empty, else the first line of
// the file named by "RYI18N_ADMIN_LOCALE_FILE" (default
// "/etc/ryi18n/admin-locale"). The name must be 1 to 64 characters of
// letters, digits, "-", "_", "." and "@"; anything else gives null.
// A name written as the system's locale variables are, with a character set
// and a modifier, gives its language and country only: what follows the first
// "." or "@" goes ("fr_CA.UTF-8", "fr_CA@euro" and "fr_CA.utf8" give "fr_CA",
// "fr.UTF-8" gives "fr"), and a name with nothing before them gives null.
// The text stays valid until the next call on the same thread; callers copy
// it and never free it.
RYI18N_API const char* RyGetAdminLocale();

// Text holders. They live on the caller's stack and share one layout: an
// inline buffer of 4096 bytes, a heap flag and a heap pointer. When the flag
// is set the text is the heap pointer (null: no text), else the inline
// buffer. The caller gives a heap text back with freeDynamicBuffer; the
// holders have no destructor of their own.
struct RYI18N_API CRyTextHolder {
  static constexpr std::size_t kInlineSize = 4096;

  char m_Buffer[kInlineSize];
  bool m_IsDynamic;
  char* m_Dynamic;

  // The held text, or null when there is none.
  const char* text() const { return m_IsDynamic ? m_Dynamic : m_Buffer; }

 protected:
  CRyTextHolder() : m_IsDynamic(true), m_Dynamic(nullptr) { m_Buffer[0] = 0; }
  // Stores a copy of `value` (null: no text), in the inline buffer when it
  // fits. An earlier heap text is released first.
  void assign(const char* value, std::size_t length);
};

// Releases a holder's heap text (null is accepted).
RYI18N_API void freeDynamicBuffer(void* buffer);

// The absolute path of the running executable, or no text.
class RYI18N_API CRyExecutablePath : public CRyTextHolder {
 public:
  CRyExecutablePath();
};

// The absolute path of the current working directory, or no text when the
// system cannot tell (the directory was removed, or the path cannot be
// read).
class RYI18N_API CRyCurrentDirectory : public CRyTextHolder {
 public:
  CRyCurrentDirectory();
};

// Reads environment variables; one holder serves several names in turn.
class RYI18N_API CRyGetEnv : public CRyTextHolder {
 public:
  CRyGetEnv() = default;
  // The value of the variable `name`, or null when it is unset (or name is
  // null). The text stays valid until the next call of set or until the heap
  // text is given back.
  const char* set(const char* name);
};

// The upper-case form of a UTF-8 text. ASCII letters and the letters that
// have a one-to-one upper-case form in Unicode are mapped; bytes that are not
// valid UTF-8 are kept as they are. A null text gives no text.
class RYI18N_API CRyUTF8ToUpper : public CRyTextHolder {
 public:
  explicit CRyUTF8ToUpper(const char* text);
};

#endif  // RYI18N_H_
