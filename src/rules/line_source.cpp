// SPDX-License-Identifier: Apache-2.0
#include "rules/line_source.h"

#include <cstring>

namespace ryx {

LineSource::LineSource(std::istream& in, LineRule rule)
    : m_In(in), m_Rule(rule) {
  if (!in.good()) {
    m_Done = true;
    return;
  }
  m_Capacity = kLineSourceBlockBytes;
  m_Buffer.reset(new char[m_Capacity + 1]);
  m_Pos = m_Scanned = m_Filled = m_Nul = m_Buffer.get();
}

bool LineSource::Next() {
  if (m_Done) return false;
  for (;;) {
    // NextStaysInBuffer may have found the line's end already.
    auto* end = m_Scanned < m_Filled && *m_Scanned == '\n'
                    ? m_Scanned
                    : static_cast<char*>(std::memchr(
                          m_Scanned, '\n',
                          static_cast<std::size_t>(m_Filled - m_Scanned)));
    if (end == nullptr) {
      m_Scanned = m_Filled;
      if (!m_AtEnd && Refill()) continue;
      if (m_Failed || m_Pos == m_Filled) {
        // No unfinished line is left (or a read failed under it).
        m_Done = true;
        m_EndedAtLineStart = !m_Failed && m_LastWasLineFeed;
        return false;
      }
      end = m_Filled;  // the last line, without "\n"
    }
    m_Line = m_Pos;
    m_Size = static_cast<std::size_t>(end - m_Pos);
    m_TextSize = m_Nul < end ? static_cast<std::size_t>(m_Nul - m_Pos) : m_Size;
    m_MeetsRule = m_Rule != nullptr &&
                  ((m_RuleHeldUntil != nullptr && end <= m_RuleHeldUntil) ||
                   m_Rule(m_Line, m_Size));
    *end = 0;
    m_Pos = m_Scanned = end == m_Filled ? end : end + 1;
    if (m_Nul < m_Pos) FindNextNul();
    return true;
  }
}

bool LineSource::NextStaysInBuffer() {
  // Next reads only when no "\n" is left and the stream may have more.
  if (m_Done || m_AtEnd) return true;
  auto* end = static_cast<char*>(std::memchr(
      m_Scanned, '\n', static_cast<std::size_t>(m_Filled - m_Scanned)));
  m_Scanned = end != nullptr ? end : m_Filled;
  return end != nullptr;
}

void LineSource::FindNextNul() {
  const void* nul =
      std::memchr(m_Pos, 0, static_cast<std::size_t>(m_Filled - m_Pos));
  m_Nul =
      nul != nullptr ? static_cast<char*>(const_cast<void*>(nul)) : m_Filled;
}

bool LineSource::LineHolds(char c) {
  if (m_SoughtAt == nullptr || c != m_Sought || m_SoughtAt < m_Line) {
    const void* found =
        std::memchr(m_Line, c, static_cast<std::size_t>(m_Filled - m_Line));
    m_SoughtAt = found != nullptr ? static_cast<char*>(const_cast<void*>(found))
                                  : m_Filled;
    m_Sought = c;
  }
  return m_SoughtAt < m_Line + m_Size;
}

void LineSource::SettleRule() {
  m_RuleHeldUntil = nullptr;
  if (m_Rule == nullptr) return;
  // The bytes from m_Pos on have not been handed out yet, so they are as
  // read; those up to the last "\n" are whole lines.
  const void* last =
      memrchr(m_Pos, '\n', static_cast<std::size_t>(m_Filled - m_Pos));
  if (last == nullptr) return;
  char* const end = static_cast<char*>(const_cast<void*>(last));
  if (m_Rule(m_Pos, static_cast<std::size_t>(end - m_Pos))) {
    m_RuleHeldUntil = end;
  }
}

bool LineSource::Refill() {
  char* const start = m_Buffer.get();
  const std::size_t kept = static_cast<std::size_t>(m_Filled - m_Pos);
  const std::size_t scanned = static_cast<std::size_t>(m_Scanned - m_Pos);
  if (kept == m_Capacity) {
    // One line fills the buffer: a larger one takes it over.
    std::unique_ptr<char[]> larger(new char[2 * m_Capacity + 1]);
    std::memcpy(larger.get(), m_Pos, kept);
    m_Buffer = std::move(larger);
    m_Capacity *= 2;
  } else if (m_Pos != start) {
    std::memmove(start, m_Pos, kept);
  }
  char* const base = m_Buffer.get();
  m_SoughtAt = nullptr;
  m_RuleHeldUntil = nullptr;
  m_Pos = base;
  m_Scanned = base + scanned;
  m_Filled = base + kept;
  m_In.read(m_Filled, static_cast<std::streamsize>(m_Capacity - kept));
  const auto got = static_cast<std::size_t>(m_In.gcount());
  if (m_In.bad()) {
    m_Failed = true;
    m_AtEnd = true;
    return false;
  }
  if (got > 0) m_LastWasLineFeed = m_Filled[got - 1] == '\n';
  m_Filled += got;
  if (got < m_Capacity - kept) m_AtEnd = true;
  FindNextNul();
  SettleRule();
  return got > 0;
}

}  // namespace ryx
