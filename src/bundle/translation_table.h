// SPDX-License-Identifier: Apache-2.0
// The translation table of one bundle file and the set of keys a translator
// has already reported missing.
#ifndef RYXLATE_BUNDLE_TRANSLATION_TABLE_H_
#define RYXLATE_BUNDLE_TRANSLATION_TABLE_H_

#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>

#include "bundle/char_ptr_with_hash.h"
#include "bundle/seeded_key_hash.h"
#include "common/text_arena.h"
#include "rules/ascii_case.h"
#include "rules/seeded_text_hash.h"

// A key of a translation table: ASCII-case-insensitive, pointing at an
// interned text (getCachedKey), never owned by the table.
using TranslationKey = CharPtrWithHash<false, '\0'>;
// A text to find in a table or set below without its key's hash value.
using TranslationProbe = SeededKeyProbe<false>;

// The key as a table stores it: the interned text (not owned) and where the
// table places it (the seeded hash of the text with ASCII letters folded), so
// that growing the table reads no key text again.
class TableKey {
 public:
  // `text` is not null.
  explicit TableKey(const char* text)
      : TableKey(text,
                 ryx::internal::SeededTextHash<true>(text, std::strlen(text))) {
  }
  // The same for a text whose placement hash is known.
  TableKey(const char* text, uint64_t placement)
      : m_Text(text), m_Placement(placement) {}
  const char* text() const { return m_Text; }
  uint64_t placement() const { return m_Placement; }

 private:
  const char* m_Text;
  uint64_t m_Placement;
};

// The text of an entry: NUL-terminated, held by its table. Compares by its
// bytes.
class TableText {
 public:
  explicit TableText(const char* text) : m_Text(text) {}
  const char* c_str() const { return m_Text; }
  operator std::string_view() const { return m_Text; }  // NOLINT: a view

  friend bool operator==(const TableText& a, const TableText& b) {
    return std::strcmp(a.m_Text, b.m_Text) == 0;
  }
  friend bool operator==(const TableText& a, std::string_view b) {
    return std::string_view(a) == b;
  }
  friend bool operator==(std::string_view a, const TableText& b) {
    return b == a;
  }
  friend bool operator!=(const TableText& a, std::string_view b) {
    return !(a == b);
  }
  friend std::ostream& operator<<(std::ostream& out, const TableText& text) {
    return out << text.m_Text;
  }

 private:
  const char* m_Text;
};

// Places a table key, a TranslationKey or a TranslationProbe by the seeded
// hash of its text with ASCII letters folded (as SeededKeyHash does), so that
// keys equal but for case meet and keys chosen to share an sdbm value spread.
struct TableKeyHash {
  using is_transparent = void;
  using is_avalanching = void;  // the table needs no mixing of its own
  std::size_t operator()(const TableKey& key) const {
    return static_cast<std::size_t>(key.placement());
  }
  std::size_t operator()(const TranslationKey& key) const {
    const char* text = key.text() != nullptr ? key.text() : "";
    return static_cast<std::size_t>(
        ryx::internal::SeededTextHash<true>(text, std::strlen(text)));
  }
  std::size_t operator()(const TranslationProbe& probe) const {
    return probe.placement();
  }
};

// Keys equal but for the case of ASCII letters; the same spelling is settled
// by the vectorised strcmp first. A TranslationKey without text equals none.
struct TableKeyEqual {
  using is_transparent = void;
  static bool Same(const char* a, const char* b) {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return std::strcmp(a, b) == 0 || ryx::AsciiCaseCompare(a, b) == 0;
  }
  bool operator()(const TableKey& a, const TableKey& b) const {
    return Same(a.text(), b.text());
  }
  template <class Other>
  bool operator()(const TableKey& a, const Other& b) const {
    return b.text() != nullptr && Same(a.text(), b.text());
  }
  template <class Other>
  bool operator()(const Other& a, const TableKey& b) const {
    return (*this)(b, a);
  }
};

// Message key to message text (unescaped UTF-8), keys ignoring ASCII case.
// The stored key keeps the spelling of its first occurrence; a later value of
// the key replaces the text. The texts live in one store of the table, so an
// entry costs no heap block of its own and a replaced text leaves its bytes
// there. Filled by one thread before anyone reads it; a const table is safe
// to read from many threads, and a lookup allocates nothing.
class TranslationTable {
  using Map = boost::unordered_flat_map<TableKey, TableText, TableKeyHash,
                                        TableKeyEqual>;

 public:
  using value_type = Map::value_type;
  // Visits the entries (`first` the TableKey, `second` the TableText), in no
  // particular order.
  using const_iterator = Map::const_iterator;

  TranslationTable() = default;
  // A table with the same entries, its texts copied into its own store.
  TranslationTable(const TranslationTable& other);
  TranslationTable& operator=(const TranslationTable& other);
  TranslationTable(TranslationTable&&) = default;
  TranslationTable& operator=(TranslationTable&&) = default;

  // The entry of a TableKey, TranslationKey or TranslationProbe, ASCII case
  // ignored, or end(). A key without text has no entry.
  template <class Key>
  const_iterator find(const Key& key) const {
    if (key.text() == nullptr) return end();
    return m_Map.find(key);
  }
  const_iterator begin() const { return m_Map.begin(); }
  const_iterator end() const { return m_Map.end(); }
  std::size_t size() const { return m_Map.size(); }
  bool empty() const { return m_Map.empty(); }

  // Makes room for `entries` entries in all, so that filling the table up to
  // that size moves no entry. Throws std::bad_alloc.
  void reserve(std::size_t entries) { m_Map.reserve(entries); }

  // Stores a copy of `text` (no NUL byte in it) under `key` (an interned
  // text, not null): a key present in any ASCII case keeps its spelling and
  // gets the new text, a new key is added. Throws std::bad_alloc, leaving the
  // entries as they were.
  void Store(const char* key, std::string_view text) {
    Assign(TableKey(key), KeepText(text));
  }
  // The two steps of Store, for a reader that keeps each value as it reads
  // it and stores its entries later: a copy of `text` in the table's store
  // (valid while the table lives), and the entry of `key` set to such a copy.
  const char* KeepText(std::string_view text);
  void Assign(const TableKey& key, const char* keptText) {
    const auto [at, added] = m_Map.try_emplace(key, keptText);
    if (!added) at->second = TableText(keptText);
  }

 private:
  Map m_Map;
  ryx::TextArena m_Texts;
};

// Keys already reported as not found, ignoring ASCII case.
using MissingKeySet =
    boost::unordered_flat_set<TranslationKey, SeededKeyHash<TranslationKey>,
                              SeededKeyEqual<TranslationKey>>;

#endif  // RYXLATE_BUNDLE_TRANSLATION_TABLE_H_
