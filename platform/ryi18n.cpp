// SPDX-License-Identifier: Apache-2.0
// Linux implementation of the platform services.
#include "ryi18n.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#include <wctype.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <locale>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "name_order.h"

namespace {

bool IsWhiteSpace(unsigned char c, const char* extra) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
      return true;
    default:
      // The test for 0 comes first because strchr also matches the terminating NUL of `extra`, so
      // a zero byte would otherwise count as white space.
      return c != 0 && extra != nullptr && std::strchr(extra, c) != nullptr;
  }
}

// Decodes one UTF-8 sequence of at most four bytes at `p` (with `left` bytes
// available). Returns its length, or 0 when the bytes are not valid UTF-8.
std::size_t DecodeUtf8(const unsigned char* p, std::size_t left, wint_t* out) {
  // Reads `p[0]` before looking at `left`, so the caller must pass at least one byte.
  // CRyUTF8ToUpper does so by looping only while `i < length`.
  const unsigned char lead = p[0];
  std::size_t length;
  wint_t value;
  if (lead < 0x80) {
    *out = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // Checked before the loop so that a sequence cut off by the end of the text is refused instead
  // of read past its end.
  if (length > left) return 0;
  // Each continuation byte must look like 10xxxxxx and adds six bits. For E2 82 AC the lead leaves
  // 2, then 0x82 makes it 0x82 and 0xAC makes it 0x20AC.
  for (std::size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (p[i] & 0x3F);
  }
  // The smallest value that needs this many bytes. It refuses overlong forms: E0 80 80 decodes to
  // 0, below 0x800. The same test refuses surrogates and values past the Unicode range, such as F4
  // 90 80 80, which gives 0x110000.
  const wint_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (value < minimum || value > 0x10FFFF ||
      (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  *out = value;
  return length;
}

// Appends `value` to `out` in the shortest form and does not check it, so the caller passes a
// valid code point. For example, 0xE9 is below 0x800 and becomes C3 A9.
void EncodeUtf8(wint_t value, std::string& out) {
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (value >> 18));
    out += static_cast<char>(0x80 | ((value >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
}

// The locale whose case tables map non-ASCII letters; null when the system
// has none, in which case only ASCII letters are upper-cased.
locale_t UnicodeCaseLocale() {
  // Made once, on the first call that needs it; C++ makes other threads wait for that
  // initialization. The locale is never freed, so every later caller can use it without a lock. A
  // failed lookup is remembered too and not tried again.
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (l == static_cast<locale_t>(0)) {
      l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    }
    return l;
  }();
  return locale;
}

wint_t ToUpper(wint_t c) {
  // ASCII is mapped without the locale, so it works even when no Unicode locale can be made: 'a'
  // (0x61) less 0x20 is 'A' (0x41).
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 0x20 : c;
  const locale_t locale = UnicodeCaseLocale();
  if (locale == static_cast<locale_t>(0)) return c;
  return towupper_l(c, locale);
}

// Asks stat instead of opening the file, because opening a FIFO for reading can wait for a writer.
// Links are followed, so a link to a regular file passes.
bool IsReadableFileType(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

bool IsValidLocaleName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
           c == '@';
  });
}

// The open(2) flags of a file stream's mode, as the streams' own open
// chooses them; -1 for a mode they refuse.
int OpenFlags(std::ios_base::openmode mode) {
  using std::ios_base;
  struct Choice {
    ios_base::openmode mode;
    int flags;
  };
  static constexpr Choice kChoices[] = {
      {ios_base::in, O_RDONLY},
      {ios_base::out, O_WRONLY | O_CREAT | O_TRUNC},
      {ios_base::out | ios_base::trunc, O_WRONLY | O_CREAT | O_TRUNC},
      {ios_base::app, O_WRONLY | O_CREAT | O_APPEND},
      {ios_base::out | ios_base::app, O_WRONLY | O_CREAT | O_APPEND},
      {ios_base::in | ios_base::out, O_RDWR},
      {ios_base::in | ios_base::out | ios_base::trunc,
       O_RDWR | O_CREAT | O_TRUNC},
      {ios_base::in | ios_base::app, O_RDWR | O_CREAT | O_APPEND},
      {ios_base::in | ios_base::out | ios_base::app,
       O_RDWR | O_CREAT | O_APPEND},
  };
  const ios_base::openmode asked =
      mode & (ios_base::in | ios_base::out | ios_base::trunc | ios_base::app);
  for (const Choice& choice : kChoices) {
    if (choice.mode == asked) return choice.flags;
  }
  return -1;
}

// Opens `stream` on `path` as the stream's own open would, but with a
// descriptor that is close-on-exec from the start: a host thread that forks
// and executes a program meanwhile does not hand the file to it. The
// descriptor is opened here and given to the stream's own file buffer, so
// that is_open, close, rdbuf and moving the stream work as usual.
// `regularOnly`: anything but a regular file is refused (and a FIFO does
// not block the open). Returns 0 when opened; otherwise failbit is set.
template <typename Stream>
int OpenStream(Stream& stream, const char* path, std::ios_base::openmode mode,
               mode_t permissions, bool regularOnly) {
  const int flags = OpenFlags(mode);
  int fd = -1;
  if (flags >= 0 && !stream.is_open()) {
    do {
      fd = ::open(path,
                  flags | O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0),
                  permissions);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd >= 0 && regularOnly) {
    // O_NONBLOCK may stay: it has no effect on a regular file.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    stream.setstate(std::ios_base::failbit);
    return -1;
  }
  // The new buffer owns the descriptor once it is open; the stream's own
  // buffer takes its place, keeping the locale the stream gave it.
  __gnu_cxx::stdio_filebuf<char> opened(fd, mode);
  if (!opened.is_open()) {
    ::close(fd);
    stream.setstate(std::ios_base::failbit);
    return -1;
  }
  std::filebuf& own = *stream.rdbuf();
  const std::locale locale = own.getloc();
  own.swap(opened);
  own.pubimbue(locale);
  if ((mode & std::ios_base::ate) &&
      own.pubseekoff(0, std::ios_base::end, mode) ==
          std::filebuf::pos_type(std::filebuf::off_type(-1))) {
    own.close();
    stream.setstate(std::ios_base::failbit);
    return -1;
  }
  stream.clear();
  return 0;
}

}  // namespace

int RyStat(const char* path, struct stat* st) {
  if (path == nullptr || st == nullptr) return -1;
  return ::stat(path, st) == 0 ? 0 : -1;
}

int RyIfstreamOpen(std::ifstream& stream, const char* path,
                   std::ios_base::openmode mode) {
  // The path is asked first, so that a device or a FIFO is never opened at
  // all; the descriptor is asked again, for a file swapped in between.
  if (path == nullptr || !IsReadableFileType(path)) {
    stream.setstate(std::ios_base::failbit);
    return -1;
  }
  return OpenStream(stream, path, mode | std::ios_base::in, 0666, true);
}

int RyOfstreamOpen(std::ofstream& stream, const char* path,
                   std::ios_base::openmode mode) {
  return RyOfstreamOpen(stream, path, mode, 0666);
}

int RyOfstreamOpen(std::ofstream& stream, const char* path,
                   std::ios_base::openmode mode, int permissions) {
  if (path == nullptr) {
    stream.setstate(std::ios_base::failbit);
    return -1;
  }
  return OpenStream(stream, path, mode | std::ios_base::out,
                    static_cast<mode_t>(permissions), false);
}

// A directory that exists already also gives -1, since mkdir then fails.
int RyMakeDir(const char* path, int mode) {
  if (path == nullptr) return -1;
  return ::mkdir(path, static_cast<mode_t>(mode)) == 0 ? 0 : -1;
}

// The text is not moved: leading white space is skipped by returning a later pointer, so a heap
// block must be freed through the original pointer, not the result. With both modes a text of
// white space only ends with `begin == end` and gives an empty text.
char* RyUTF8Trim(char* text, int mode, std::size_t length, const char* extra) {
  if (text == nullptr) return nullptr;
  if (length == 0) length = std::strlen(text);
  char* begin = text;
  char* end = text + length;
  if (mode & kRyTrimLeading) {
    while (begin < end &&
           IsWhiteSpace(static_cast<unsigned char>(*begin), extra)) {
      ++begin;
    }
  }
  if (mode & kRyTrimTrailing) {
    while (end > begin &&
           IsWhiteSpace(static_cast<unsigned char>(end[-1]), extra)) {
      --end;
    }
  }
  *end = 0;
  return begin;
}

namespace {

// What the directory told of an entry: a directory, not one, or to be asked
// of stat (links, which are followed, and file systems that do not say).
enum class EntryKind : unsigned char { kDirectory, kOther, kUnknown };

EntryKind KindOf(const struct dirent64& entry) {
  switch (entry.d_type) {
    case DT_DIR:
      return EntryKind::kDirectory;
    case DT_LNK:
    case DT_UNKNOWN:
      return EntryKind::kUnknown;
    default:
      return EntryKind::kOther;
  }
}

// The entry whose d_name is `name`.
const struct dirent64& EntryOfName(const char* name) {
  return *reinterpret_cast<const struct dirent64*>(
      name - offsetof(struct dirent64, d_name));
}

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// One getdents64 read: `size` bytes of entries.
struct DirectoryBlock {
  std::unique_ptr<char[]> bytes;
  std::size_t size;
};

// The size of a block: below the heap's threshold for mapping a block of its
// own, and about a thousand entries of short names per read.
constexpr std::size_t kDirectoryBlockSize = 64 * 1024;

// Reads every entry of the open directory `fd` into `blocks`, counting in
// `count` those other than "." and "..". False on a read error. Throws
// std::bad_alloc.
bool ReadDirectory(int fd, std::vector<DirectoryBlock>& blocks,
                   std::size_t& count) {
  for (;;) {
    // Not zeroed: only what the read wrote is looked at.
    DirectoryBlock block{std::unique_ptr<char[]>(new char[kDirectoryBlockSize]),
                         0};
    ssize_t read;
    do {
      read = ::getdents64(fd, block.bytes.get(), kDirectoryBlockSize);
    } while (read < 0 && errno == EINTR);
    if (read < 0) return false;
    if (read == 0) return true;
    block.size = static_cast<std::size_t>(read);
    for (std::size_t at = 0; at < block.size;) {
      const auto* entry =
          reinterpret_cast<const struct dirent64*>(block.bytes.get() + at);
      at += entry->d_reclen;
      if (!IsDotOrDotDot(entry->d_name)) ++count;
    }
    blocks.push_back(std::move(block));
  }
}

}  // namespace

int RyTraverseDirectory(const char* dir, CRyTraverseCallback* cb) {
  using ryi18n::internal::NameRecord;
  if (dir == nullptr || cb == nullptr) return -1;
  // Close-on-exec from the open; read with getdents64 straight into blocks
  // that stay until the names are reported, so no name is copied.
  const int fd =
      ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  std::vector<DirectoryBlock> blocks;
  std::size_t count = 0;
  try {
    if (!ReadDirectory(fd, blocks, count)) {
      ::close(fd);
      return -1;
    }
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);

  // The records, then the scratch half the sort needs, in one block left
  // unset (every record is written before it is read).
  const std::unique_ptr<NameRecord[]> buffer(new NameRecord[2 * count]);
  NameRecord* const records = buffer.get();
  std::size_t filled = 0;
  for (const DirectoryBlock& block : blocks) {
    for (std::size_t at = 0; at < block.size;) {
      const auto* entry =
          reinterpret_cast<const struct dirent64*>(block.bytes.get() + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (IsDotOrDotDot(name)) continue;
      ryi18n::internal::SetNameRecord(records[filled++], name,
                                      std::strlen(name));
    }
  }
  ryi18n::internal::SortNameRecords(records, records + count, count);

  std::string path(dir);
  if (path.empty() || path.back() != '/') path += '/';
  const std::size_t prefix = path.size();
  for (std::size_t i = 0; i < count; ++i) {
    const NameRecord& record = records[i];
    const EntryKind kind = KindOf(EntryOfName(record.name));
    bool isDirectory = kind == EntryKind::kDirectory;
    if (kind == EntryKind::kUnknown) {
      path.resize(prefix);
      path += record.name;
      struct stat st;
      isDirectory = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    cb->process(record.name, isDirectory);
  }
  return 0;
}

const char* RyGetAdminLocale() {
  // One string per thread keeps the returned pointer valid after the function returns, without
  // threads overwriting each other's result.
  thread_local std::string value;
  value.clear();
  if (const char* env = std::getenv("RYI18N_ADMIN_LOCALE"); env && *env) {
    value = env;
  } else {
    const char* file = std::getenv("RYI18N_ADMIN_LOCALE_FILE");
    if (file == nullptr || *file == 0) file = "/etc/ryi18n/admin-locale";
    std::ifstream in;
    if (RyIfstreamOpen(in, file, std::ios_base::in) != 0) return nullptr;
    std::string line;
    // A locale name is short; a huge first line is not one.
    char buffer[128] = {};
    // Reads at most 127 characters. A longer line is cut there and is refused below, unless
    // trimming leaves 64 or fewer. An empty file leaves the buffer empty, which is refused as
    // well.
    in.getline(buffer, sizeof buffer);
    line = buffer;
    char* trimmed = RyUTF8Trim(line.data(), kRyTrimBoth, 0, nullptr);
    value = trimmed;
  }
  // Tested before the cut, so the 64-character limit and the allowed characters apply to the
  // codeset and modifier too.
  if (!IsValidLocaleName(value)) return nullptr;
  // language[_COUNTRY][.codeset][@modifier]: only the part before the
  // codeset and the modifier names a language and a country.
  value.erase(std::min(value.find_first_of(".@"), value.size()));
  // A name such as ".UTF-8" has its first separator at 0, so the erase leaves nothing. Without a
  // separator, the position is clamped to the size and nothing is erased.
  if (value.empty()) return nullptr;
  return value.c_str();
}

// The old heap text is freed before `value` is read, so `value` must not point into it. The
// pointer is cleared right after, so a failed allocation below cannot leave a freed pointer
// behind.
void CRyTextHolder::assign(const char* value, std::size_t length) {
  if (m_IsDynamic && m_Dynamic != nullptr) freeDynamicBuffer(m_Dynamic);
  m_Dynamic = nullptr;
  if (value == nullptr) {
    m_IsDynamic = true;
    m_Buffer[0] = 0;
    return;
  }
  // The NUL needs a byte as well: 4095 bytes still fit inline, 4096 go to the heap.
  if (length < kInlineSize) {
    std::memcpy(m_Buffer, value, length);
    m_Buffer[length] = 0;
    m_IsDynamic = false;
    return;
  }
  char* heap = static_cast<char*>(std::malloc(length + 1));
  if (heap == nullptr) throw std::bad_alloc();
  std::memcpy(heap, value, length);
  heap[length] = 0;
  m_Dynamic = heap;
  m_IsDynamic = true;
}

void freeDynamicBuffer(void* buffer) { std::free(buffer); }

CRyExecutablePath::CRyExecutablePath() {
  std::vector<char> buffer(kInlineSize);
  for (;;) {
    const ssize_t n =
        ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return;  // no text
    // readlink cuts a long path silently and writes no NUL. A result that fills the buffer may be
    // cut, so only a shorter one is accepted; otherwise the buffer doubles, 4096 to 8192, and the
    // call is repeated.
    if (static_cast<std::size_t>(n) < buffer.size()) {
      assign(buffer.data(), static_cast<std::size_t>(n));
      return;
    }
    buffer.resize(buffer.size() * 2);
  }
}

CRyCurrentDirectory::CRyCurrentDirectory() {
  std::vector<char> buffer(kInlineSize);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      assign(buffer.data(), std::strlen(buffer.data()));
      return;
    }
    // ERANGE means only that the buffer was too small, so a larger one is tried; any other error
    // would repeat at every size.
    if (errno != ERANGE) return;  // no text
    buffer.resize(buffer.size() * 2);
  }
}

// Replaces the text of the previous call, so a caller that needs both values copies the first.
const char* CRyGetEnv::set(const char* name) {
  const char* value = name ? std::getenv(name) : nullptr;
  assign(value, value ? std::strlen(value) : 0);
  return text();
}

CRyUTF8ToUpper::CRyUTF8ToUpper(const char* text) {
  if (text == nullptr) return;
  const std::size_t length = std::strlen(text);
  std::string upper;
  // Only a first estimate, as a mapped letter may take a different number of bytes from its
  // source.
  upper.reserve(length);
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  while (i < length) {
    wint_t c;
    const std::size_t n = DecodeUtf8(p + i, length - i, &c);
    // Copies one bad byte and tries again at the next, so valid text after it is still mapped.
    if (n == 0) {
      upper += static_cast<char>(p[i]);
      ++i;
      continue;
    }
    EncodeUtf8(ToUpper(c), upper);
    i += n;
  }
  assign(upper.data(), upper.size());
}
