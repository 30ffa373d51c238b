// SPDX-License-Identifier: Apache-2.0
// HashSlots: the open-addressing array behind the bundle side's table of
// entries and its set of interned keys.
//
// Each slot holds an entry and the 64-bit placement hash its key was given
// (a seeded hash, SeededTextHash, so that chosen keys cannot crowd one
// place); the caller computes that hash once and passes it along. Keys are
// never removed. A slot is searched from the hash's own place onwards, one
// slot after another: the hash settles almost every unequal key before its
// text is read, and growing moves entries by their stored hashes without
// reading any key again. A caller that knows the keys it will search for
// next may warm the slots (Prefetch), so that the cache misses of a batch
// overlap.
//
//   HashSlots<Entry, Traits> slots;
//   if (slots.Find(hash, text) == nullptr) slots.Add(hash, entry);
#ifndef RYXLATE_BUNDLE_HASH_SLOTS_H_
#define RYXLATE_BUNDLE_HASH_SLOTS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "ryi18n.h"

// `Traits` tells of an `Entry` (trivially copyable; all bytes zero make the
// entry of an empty slot): `static const char* KeyOf(const Entry&)`, null
// for the entry of an empty slot, how full the slots may get in eighths
// (`kFullEighths`: fuller takes less memory and makes longer searches), and
// `static bool Equal(const char* key, const char* text)`, which must hold only
// between texts given the same hash. Filled by one thread; a const HashSlots is
// safe to read from many threads, and a search allocates nothing.
template <class Entry, class Traits>
class HashSlots {
 public:
  struct Slot {
    uint64_t hash;
    Entry entry;
  };
  static_assert(std::is_trivially_copyable_v<Slot>,
                "slots start as zero bytes and move by copies");

  HashSlots() = default;
  HashSlots(HashSlots&& other) noexcept { *this = std::move(other); }
  HashSlots& operator=(HashSlots&& other) noexcept {
    if (this != &other) {
      m_Slots = std::move(other.m_Slots);
      m_Mask = std::exchange(other.m_Mask, 0);
      m_Size = std::exchange(other.m_Size, 0);
    }
    return *this;
  }
  HashSlots(const HashSlots&) = delete;
  HashSlots& operator=(const HashSlots&) = delete;

  std::size_t size() const { return m_Size; }
  // The number of slots, 0 before the first entry or reserve.
  std::size_t slotCount() const { return m_Slots ? m_Mask + 1 : 0; }
  // The slots, slotCount() of them, empty ones included (KeyOf null).
  const Slot* slots() const { return m_Slots.get(); }

  // Makes room for `entries` entries in all, so that adding up to that many
  // moves none. Throws std::bad_alloc, leaving the slots as they were.
  void reserve(std::size_t entries) {
    std::size_t count = kFirstSlots;
    while (Room(count) < entries) count *= 2;
    if (count > slotCount()) MoveTo(count);
  }

  // Asks the cache for the place of `hash`, for a search soon after.
  void Prefetch(uint64_t hash) const {
    if (m_Slots) __builtin_prefetch(&m_Slots[hash & m_Mask]);
  }
  // Once the place of `hash` is in the cache: asks for the key text of the
  // first entry there with that hash, for a search soon after.
  void PrefetchKey(uint64_t hash) const {
    if (!m_Slots) return;
    for (std::size_t i = hash & m_Mask;; i = (i + 1) & m_Mask) {
      const Slot& slot = m_Slots[i];
      const char* key = Traits::KeyOf(slot.entry);
      if (key == nullptr) return;
      if (slot.hash == hash) {
        __builtin_prefetch(key);
        return;
      }
    }
  }

  // The slot of the entry whose key is equal to `text` (which has `hash`),
  // or null.
  const Slot* Find(uint64_t hash, const char* text) const {
    if (!m_Slots) return nullptr;
    for (std::size_t i = hash & m_Mask;; i = (i + 1) & m_Mask) {
      const Slot& slot = m_Slots[i];
      const char* key = Traits::KeyOf(slot.entry);
      if (key == nullptr) return nullptr;
      if (slot.hash == hash && Traits::Equal(key, text)) return &slot;
    }
  }
  Slot* Find(uint64_t hash, const char* text) {
    return const_cast<Slot*>(std::as_const(*this).Find(hash, text));
  }

  // Adds `entry` (KeyOf not null, its key not present yet) under `hash`,
  // growing first when the slots would be fuller than Traits::kFullEighths
  // eighths.
  // Returns its slot. Throws std::bad_alloc, leaving the slots as they were.
  Slot* Add(uint64_t hash, const Entry& entry) {
    if (m_Size + 1 > Room(slotCount())) {
      MoveTo(m_Slots ? 2 * slotCount() : kFirstSlots);
    }
    Slot* slot = EmptySlotOf(m_Slots.get(), m_Mask, hash);
    slot->hash = hash;
    slot->entry = entry;
    ++m_Size;
    return slot;
  }

 private:
  static constexpr std::size_t kFirstSlots = 8;
  static_assert(Traits::kFullEighths >= 4 && Traits::kFullEighths <= 7,
                "from half full to seven eighths");

  // How many entries `count` slots take.
  static std::size_t Room(std::size_t count) {
    return count / 8 * Traits::kFullEighths;
  }

  static Slot* EmptySlotOf(Slot* slots, std::size_t mask, uint64_t hash) {
    std::size_t i = hash & mask;
    while (Traits::KeyOf(slots[i].entry) != nullptr) i = (i + 1) & mask;
    return &slots[i];
  }

  // Moves every entry into `count` fresh slots (a power of two).
  void MoveTo(std::size_t count) {
    std::unique_ptr<Slot[], FreeSlots> fresh = ZeroSlots(count);
    const std::size_t mask = count - 1;
    for (std::size_t i = 0; i < slotCount(); ++i) {
      const Slot& slot = m_Slots[i];
      if (Traits::KeyOf(slot.entry) != nullptr) {
        *EmptySlotOf(fresh.get(), mask, slot.hash) = slot;
      }
    }
    m_Slots = std::move(fresh);
    m_Mask = mask;
  }

  // Arrays of two megabytes or more are searched at random over many
  // pages: they come on huge pages where the system has them
  // (RyAllocateLarge). Smaller ones come from operator new.
  static constexpr std::size_t kLargeBytes = std::size_t{2} << 20;
  struct FreeSlots {
    bool large = false;
    void operator()(Slot* slots) const {
      if (large) {
        RyFreeLarge(slots);
      } else {
        ::operator delete(slots);
      }
    }
  };

  // `count` slots of zero bytes, that is empty. Throws std::bad_alloc.
  static std::unique_ptr<Slot[], FreeSlots> ZeroSlots(std::size_t count) {
    const std::size_t bytes = count * sizeof(Slot);
    const bool large = bytes >= kLargeBytes;
    void* block = large ? RyAllocateLarge(bytes) : ::operator new(bytes);
    if (block == nullptr) throw std::bad_alloc();
    if (!large) std::memset(block, 0, bytes);
    return std::unique_ptr<Slot[], FreeSlots>(static_cast<Slot*>(block),
                                              FreeSlots{large});
  }

  std::unique_ptr<Slot[], FreeSlots> m_Slots;
  std::size_t m_Mask = 0;  // slotCount() - 1 once there are slots
  std::size_t m_Size = 0;
};

#endif  // RYXLATE_BUNDLE_HASH_SLOTS_H_
