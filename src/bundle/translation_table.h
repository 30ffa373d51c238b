// SPDX-License-Identifier: Apache-2.0
// The translation table of one bundle file and the set of keys a translator
// has already reported missing.
#ifndef RYXLATE_BUNDLE_TRANSLATION_TABLE_H_
#define RYXLATE_BUNDLE_TRANSLATION_TABLE_H_

#include <boost/unordered_set.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string_view>

#include "bundle/char_ptr_with_hash.h"
#include "bundle/hash_slots.h"
#include "bundle/seeded_key_hash.h"
#include "common/seeded_text_hash.h"
#include "common/text_arena.h"
#include "rules/ascii_case.h"

// A key of a translation table: ASCII-case-insensitive, pointing at an
// interned text (getCachedKey), never owned by the table.
using TranslationKey = CharPtrWithHash<false, '\0'>;
// A text to find in a table or set below without its key's hash value.
using TranslationProbe = SeededKeyProbe<false>;

// The key as a table stores it: the interned text alone (not owned).
class TableKey {
 public:
  explicit TableKey(const char* text) : m_Text(text) {}
  const char* text() const { return m_Text; }

 private:
  const char* m_Text;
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
  std::size_t operator()(const TableKey& key) const { return Of(key.text()); }
  std::size_t operator()(const TranslationKey& key) const {
    return Of(key.text() != nullptr ? key.text() : "");
  }
  std::size_t operator()(const TranslationProbe& probe) const {
    return probe.placement();
  }

 private:
  static std::size_t Of(const char* text) {
    return static_cast<std::size_t>(
        ryx::internal::SeededTextHash<true>(text, std::strlen(text)));
  }
};

// One entry of a table: its key and its text (`first` and `second`, as in
// a map). Both null in an empty slot.
struct TableEntry {
  TableKey first{nullptr};
  TableText second{nullptr};
};

// What the table's slots need to know of an entry: keys equal but for the
// case of ASCII letters are one key; the same spelling is settled by the
// vectorised strcmp first.
struct TableEntryTraits {
  // A table is filled once from a file and then searched: searches stay
  // short.
  static constexpr unsigned kFullEighths = 6;
  static const char* KeyOf(const TableEntry& entry) {
    return entry.first.text();
  }
  static bool Equal(const char* key, const char* text) {
    return key == text || std::strcmp(key, text) == 0 ||
           ryx::AsciiCaseCompare(key, text) == 0;
  }
};

// Message key to message text (unescaped UTF-8), keys ignoring ASCII case.
// The stored key keeps the spelling of its first occurrence; a later value of
// the key replaces the text. The texts live in one store of the table, so an
// entry costs no heap block of its own and a replaced text leaves its bytes
// there. Filled by one thread before anyone reads it; a const table is safe
// to read from many threads, and a lookup allocates nothing.
class TranslationTable {
  using Slots = HashSlots<TableEntry, TableEntryTraits>;

 public:
  using value_type = TableEntry;

  // Visits the entries, in no particular order.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TableEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const TableEntry*;
    using reference = const TableEntry&;

    const_iterator() = default;
    reference operator*() const { return m_At->entry; }
    pointer operator->() const { return &m_At->entry; }
    const_iterator& operator++() {
      ++m_At;
      SkipEmpty();
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.m_At == b.m_At;
    }
    friend bool operator!=(const const_iterator& a, const const_iterator& b) {
      return a.m_At != b.m_At;
    }

   private:
    friend class TranslationTable;
    const_iterator(const Slots::Slot* at, const Slots::Slot* end)
        : m_At(at), m_End(end) {}
    void SkipEmpty() {
      while (m_At != m_End && m_At->entry.first.text() == nullptr) ++m_At;
    }

    const Slots::Slot* m_At = nullptr;
    const Slots::Slot* m_End = nullptr;
  };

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
    const Slots::Slot* found = m_Slots.Find(TableKeyHash()(key), key.text());
    return found != nullptr ? const_iterator(found, SlotsEnd()) : end();
  }
  const_iterator begin() const {
    const_iterator first(m_Slots.slots(), SlotsEnd());
    first.SkipEmpty();
    return first;
  }
  const_iterator end() const { return const_iterator(SlotsEnd(), SlotsEnd()); }
  std::size_t size() const { return m_Slots.size(); }
  bool empty() const { return m_Slots.size() == 0; }
  // Where the table places its keys.
  TableKeyHash hash_function() const { return TableKeyHash(); }

  // Makes room for `entries` entries in all, so that filling the table up to
  // that size moves no entry. Throws std::bad_alloc.
  void reserve(std::size_t entries) { m_Slots.reserve(entries); }

  // Stores a copy of `text` (no NUL byte in it) under `key` (an interned
  // text, not null): a key present in any ASCII case keeps its spelling and
  // gets the new text, a new key is added. Throws std::bad_alloc, leaving the
  // entries as they were.
  void Store(const char* key, std::string_view text) {
    Assign(key, KeepText(text));
  }
  // The two steps of Store, for a reader that keeps each value as it reads
  // it and stores its entries later: a copy of `text` in the table's store
  // (valid while the table lives), and the entry of `key` set to such a copy.
  const char* KeepText(std::string_view text);
  void Assign(const char* key, const char* keptText) {
    Assign(TableKeyHash()(TableKey(key)), key, keptText);
  }
  // Assign for a key whose placement hash (TableKeyHash) is known.
  void Assign(uint64_t hash, const char* key, const char* keptText);
  // Asks the cache for the place of a key with placement hash `hash`, which
  // is to be assigned soon.
  void Prefetch(uint64_t hash) const { m_Slots.Prefetch(hash); }

 private:
  const Slots::Slot* SlotsEnd() const {
    return m_Slots.slots() + m_Slots.slotCount();
  }

  Slots m_Slots;
  ryx::TextArena m_Texts;
};

// Keys already reported as not found, ignoring ASCII case.
using MissingKeySet =
    boost::unordered_set<TranslationKey, SeededKeyHash<TranslationKey>,
                         SeededKeyEqual<TranslationKey>>;

#endif  // RYXLATE_BUNDLE_TRANSLATION_TABLE_H_
