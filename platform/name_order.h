// SPDX-License-Identifier: Apache-2.0
// The order in which the directory traversal reports names: ascending byte
// order, as strcmp gives it (bytes compared as unsigned).
//
// Each name travels as a small record holding its first sixteen bytes as two
// numbers that order as the bytes do (zero after a shorter name's end). The
// records are sorted by those numbers a byte at a time, least significant
// byte first, with a stable counting pass per byte; bytes on which all names
// agree (a shared prefix such as a bundle name, a shared suffix such as
// ".properties") cost no pass. Names whose first sixteen bytes agree are
// ordered by strcmp of the rest afterwards.
//
//   std::vector<ryi18n::internal::NameRecord> records = ...;  // SetNameRecord
//   std::vector<ryi18n::internal::NameRecord> scratch(records.size());
//   ryi18n::internal::SortNameRecords(records.data(), scratch.data(),
//                                     records.size());
//
// Internal to the platform library (and its tests and fuzz target): nothing
// here is exported.
#ifndef RYI18N_NAME_ORDER_H_
#define RYI18N_NAME_ORDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ryi18n::internal {

// A name to be sorted: its first sixteen bytes as two numbers, and where it
// is.
struct NameRecord {
  uint64_t head[2];
  const char* name;
};

// Fills `record` for `name` (NUL-terminated, `length` bytes before the NUL;
// not copied, and it must stay in place while the record is used).
inline void SetNameRecord(NameRecord& record, const char* name,
                          std::size_t length) {
  unsigned char bytes[16] = {};
  std::memcpy(bytes, name, std::min<std::size_t>(length, sizeof bytes));
  uint64_t words[2];
  std::memcpy(words, bytes, sizeof words);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  record.head[0] = __builtin_bswap64(words[0]);
  record.head[1] = __builtin_bswap64(words[1]);
#else
  record.head[0] = words[0];
  record.head[1] = words[1];
#endif
  record.name = name;
}

// Sorts `records[0, count)` into ascending byte order of their names, using
// `scratch` (room for `count` records, contents ignored) as the second
// buffer of the counting passes. Equal names end up next to each other.
// Allocates nothing, never throws. Linear in `count` times the number of
// head bytes in which names differ, plus a comparison sort of each group of
// names that share their first sixteen bytes.
inline void SortNameRecords(NameRecord* records, NameRecord* scratch,
                            std::size_t count) {
  if (count < 2) return;
  // The bits in which some two heads differ: only those bytes need a pass.
  uint64_t all[2] = {~uint64_t{0}, ~uint64_t{0}};
  uint64_t any[2] = {0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    for (int w = 0; w < 2; ++w) {
      all[w] &= records[i].head[w];
      any[w] |= records[i].head[w];
    }
  }
  NameRecord* from = records;
  NameRecord* to = scratch;
  // Byte 15 (the last of the head) is the least significant.
  for (int byte = 15; byte >= 0; --byte) {
    const int word = byte / 8;
    const unsigned shift = static_cast<unsigned>(7 - byte % 8) * 8;
    if ((((all[word] ^ any[word]) >> shift) & 0xFF) == 0) continue;
    std::size_t starts[256] = {};
    for (std::size_t i = 0; i < count; ++i) {
      ++starts[(from[i].head[word] >> shift) & 0xFF];
    }
    std::size_t next = 0;
    for (std::size_t& start : starts) {
      const std::size_t here = start;
      start = next;
      next += here;
    }
    for (std::size_t i = 0; i < count; ++i) {
      to[starts[(from[i].head[word] >> shift) & 0xFF]++] = from[i];
    }
    std::swap(from, to);
  }
  if (from != records) std::copy(from, from + count, records);
  // Equal heads: distinct names are then both at least sixteen bytes long
  // and the rest of them decides; strcmp of the whole names says the same.
  for (std::size_t i = 0; i + 1 < count;) {
    std::size_t end = i + 1;
    while (end < count && records[end].head[0] == records[i].head[0] &&
           records[end].head[1] == records[i].head[1]) {
      ++end;
    }
    if (end - i > 1) {
      std::sort(records + i, records + end,
                [](const NameRecord& a, const NameRecord& b) {
                  return std::strcmp(a.name, b.name) < 0;
                });
    }
    i = end;
  }
}

}  // namespace ryi18n::internal

#endif  // RYI18N_NAME_ORDER_H_
