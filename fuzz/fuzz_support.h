// SPDX-License-Identifier: Apache-2.0
// Helpers shared by the fuzz targets: cutting one input into pieces, and a
// scratch directory for the targets that have to read real files.
#ifndef RYXLATE_FUZZ_FUZZ_SUPPORT_H_
#define RYXLATE_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ryx::fuzz {

// Reads an input front to back. Every read succeeds: past the end, numbers
// are 0 and texts are empty.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

  bool AtEnd() const { return m_Pos >= m_Size; }
  // One byte, or 0 at the end.
  uint8_t Byte();
  // A number in [0, bound) taken from one byte; bound must be at least 1.
  size_t Below(size_t bound) { return Byte() % bound; }
  // The bytes up to the next `separator` (which is consumed) or the end.
  std::string Piece(char separator);
  // Everything that is left.
  std::string Rest();

 private:
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_Pos = 0;
};

// A directory of the process's own below /dev/shm (or the temporary
// directory), made at the first call and removed at exit.
const std::string& ScratchDirectory();

// Writes `content` to `path`, creating the parent directories.
void WriteFileOrDie(const std::string& path, const std::string& content);

// Removes everything below `directory`, keeping the directory itself.
void EmptyDirectory(const std::string& directory);

// Sends std::cerr (where the reader writes its diagnostics) into a buffer of
// the process's own at the first call, and empties that buffer at every call,
// so that diagnostics are written but do not flood the fuzzer's output.
void DiscardStandardError();

// Reports a broken invariant and aborts, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what, const std::string& detail);

// Ends the fuzz target with Fail when `condition` is false.
inline void Check(bool condition, const char* what,
                  const std::string& detail = std::string()) {
  if (!condition) Fail(what, detail);
}

}  // namespace ryx::fuzz

#endif  // RYXLATE_FUZZ_FUZZ_SUPPORT_H_
