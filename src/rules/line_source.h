// SPDX-License-Identifier: Apache-2.0
// LineSource: the physical lines of a stream, read in large blocks.
//
// The lines are those of std::getline: a line ends at a "\n", which is not
// part of it; a last line without "\n" is a line; a "\n" at the very end
// starts no further line (std::istream::getline into a buffer reads one more,
// empty line there: endedAtLineStart tells a reader that counts it). A
// carriage return stays in its line, and so do NUL bytes. A line is handed
// out in the source's own buffer and followed by a NUL, so a reader may trim
// or cut it in place; only the part of a line that crosses the end of a block
// is moved.
//
// The source can also settle, for all the complete lines of a block at once,
// whether they meet a rule (such as being UTF-8) and whether they hold a
// byte that is rare: one pass over a block costs less than one per line.
//
//   ryx::LineSource lines(in, ryx::IsUtf8);
//   while (lines.Next()) Use(lines.data(), lines.size(), lines.meetsRule());
#ifndef RYXLATE_RULES_LINE_SOURCE_H_
#define RYXLATE_RULES_LINE_SOURCE_H_

#include <cstddef>
#include <istream>
#include <memory>

namespace ryx {

// The bytes a source reads from its stream at a time (more only when one line
// is longer): large enough that a read costs little per line, small enough to
// stay in the core's own cache while its lines are read.
inline constexpr std::size_t kLineSourceBlockBytes = 64 * 1024;

// A rule on texts that holds for texts joined by a "\n" exactly when it holds
// for each of them, as ryx::IsUtf8 does: then it holds for a block of whole
// lines exactly when it holds for every line of the block.
using LineRule = bool (*)(const char* text, std::size_t length);

class LineSource {
 public:
  // Reads `in` (not owned; it must outlive the source) from its position
  // on, telling of each line whether it meets `rule` when there is one. A
  // stream that is not good() has no lines.
  explicit LineSource(std::istream& in, LineRule rule = nullptr);
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  // Moves to the next line. False at the end of the stream, and at a read
  // error (the stream then has badbit set; the unfinished line is dropped);
  // after that there are no more lines. Throws std::bad_alloc.
  bool Next();

  // The current line's bytes, followed by a NUL; the caller may change
  // them, and the NUL, until the next call of Next.
  char* data() const { return m_Line; }
  // The number of bytes of the line, without its "\n".
  std::size_t size() const { return m_Size; }
  // The number of bytes before the line's first NUL byte (size() when it
  // has none): the line as a C string sees it.
  std::size_t textSize() const { return m_TextSize; }
  // Whether the current line, as Next handed it out, meets the rule given
  // at construction (false without one). The rule is asked once for all the
  // complete lines of each block, and line by line only in a block where
  // some line breaks it.
  bool meetsRule() const { return m_MeetsRule; }

  // Whether the current line holds the byte `c`. The next `c` among the
  // bytes read is searched for once and kept, so that a byte rare in the
  // stream costs about one search per block instead of one per line (the
  // search is kept for the byte asked about last). The line's bytes count
  // as Next handed them out: ask before changing any of them to or from `c`.
  bool LineHolds(char c);

  // Whether the next call of Next reads nothing from the stream, so that the
  // lines handed out since the last read, and the changes made to them, stay
  // where they are. When false, that call may move or overwrite them.
  bool NextStaysInBuffer();

  // Once Next has returned false: true when the stream was empty or ended
  // with a "\n", and no read failed.
  bool endedAtLineStart() const { return m_EndedAtLineStart; }
  // Once Next has returned false: true when a read failed.
  bool failed() const { return m_Failed; }

 private:
  // Moves the unfinished line to the front of the buffer (growing the
  // buffer when the line fills it) and reads more after it. False at the
  // end of the stream or at a read error.
  bool Refill();
  void FindNextNul();
  // Asks the rule about the complete lines from m_Pos on, after a refill.
  void SettleRule();

  std::istream& m_In;
  LineRule m_Rule = nullptr;
  std::unique_ptr<char[]> m_Buffer;  // m_Capacity bytes and a NUL
  std::size_t m_Capacity = 0;
  char* m_Pos = nullptr;      // the first byte not yet handed out
  char* m_Scanned = nullptr;  // [m_Pos, m_Scanned) holds no "\n"
  char* m_Filled = nullptr;   // the end of the bytes read
  char* m_Nul = nullptr;  // the first NUL byte at or after m_Pos, or m_Filled
  // The lines that end at or before it meet m_Rule; null when no block of
  // lines was found to meet it since the last refill.
  char* m_RuleHeldUntil = nullptr;
  // The first m_Sought at or after the current line when it was searched
  // for (m_Filled when there is none), null when not searched for since the
  // last refill.
  char* m_SoughtAt = nullptr;
  char m_Sought = 0;
  bool m_AtEnd = false;  // the stream has no more bytes
  bool m_Done = false;   // Next has returned false
  bool m_Failed = false;
  bool m_EndedAtLineStart = false;
  bool m_LastWasLineFeed =
      true;  // the last byte read was "\n", or none was read
  char* m_Line = nullptr;
  std::size_t m_Size = 0;
  std::size_t m_TextSize = 0;
  bool m_MeetsRule = false;
};

}  // namespace ryx

#endif  // RYXLATE_RULES_LINE_SOURCE_H_
