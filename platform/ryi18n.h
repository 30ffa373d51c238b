// SPDX-License-Identifier: Apache-2.0
// libryi18n: the platform services that libRyXlate calls.
//
// File status, stream opening, directory creation and traversal,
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

// Fills `st` for `path` (following links), all of it: times with their
// nanoseconds, size, device and file serial number. Returns 0 when the path
// exists, -1 otherwise (also for a null path). Opens no descriptor.
RYI18N_API int RyStat(const char* path, struct stat* st);

// Opens `stream` (not yet open) on `path` with `mode`, as stream.open would,
// but its descriptor is close-on-exec from the start, so a program that
// another thread of the process starts meanwhile does not inherit the file.
// Afterwards failbit or badbit tell that the file could not be opened; else
// the stream reads from the file's first byte (from its end with
// std::ios_base::ate), and is_open, rdbuf and close work as after
// stream.open. A path that names a directory, a FIFO, a device or a socket
// is refused (failbit set): only regular files are read, so a translator
// never blocks on a pipe. Returns 0 when opened, -1 otherwise. Throws only
// what the stream throws (std::bad_alloc, or failure for a stream whose
// exception mask asks for it).
RYI18N_API int RyIfstreamOpen(std::ifstream& stream, const char* path,
                              std::ios_base::openmode mode);

// Opens `stream` on `path` with `mode` (the log uses std::ios_base::app),
// as stream.open would but close-on-exec, as RyIfstreamOpen does.
// Returns 0 when opened; the caller may also ask stream.is_open(). A file
// that does not exist yet is created with the stream's default permission
// bits, 0666 less the umask.
RYI18N_API int RyOfstreamOpen(std::ofstream& stream, const char* path,
                              std::ios_base::openmode mode);

// As above, but a file that does not exist yet is created with the
// permission bits `permissions` (less the umask); an existing file keeps its
// own. Example: RyOfstreamOpen(log, path,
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
