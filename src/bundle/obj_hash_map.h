// SPDX-License-Identifier: Apache-2.0
// ObjHashMap: a hash map of objects keyed by a text that each object holds.
//
// The key is a CharPtrWithHash pointing at the object's own characters, so
// the map copies no key text; the object must keep that text unchanged while
// it is in the map.
//
//   ObjHashMap<Entry*, EntryName, false, '\0'> map;
//   map.insert(entry);          // keyed by EntryName()(entry)
//   map.find(Key("fr-CA"));
#ifndef RYXLATE_BUNDLE_OBJ_HASH_MAP_H_
#define RYXLATE_BUNDLE_OBJ_HASH_MAP_H_

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <utility>

#include "RyXlate.h"
#include "bundle/char_ptr_with_hash.h"
#include "bundle/seeded_key_hash.h"

// `Obj` is the stored object; `KeyOf()(obj)` yields the characters of its key;
// `CaseSensitive` and `Terminator` are those of the CharPtrWithHash key.
template <class Obj, class KeyOf, bool CaseSensitive, char Terminator>
class RYXLATE_API ObjHashMap {
 public:
  using Key = CharPtrWithHash<CaseSensitive, Terminator>;
  // Placed by SeededKeyHash: keys that share a hash value cannot crowd one
  // place. An insert may move the entries (not the objects).
  using Map = boost::unordered_flat_map<Key, Obj, SeededKeyHash<Key>,
                                        SeededKeyEqual<Key>>;
  using iterator = typename Map::iterator;
  using const_iterator = typename Map::const_iterator;

  ObjHashMap();

  // Adds `obj` under its own key. When an equal key is present the map stays
  // unchanged and the result is (existing entry, false).
  std::pair<iterator, bool> insert(Obj const& obj);
  // The entry of `key`, or end().
  iterator find(const Key& key);
  // Removes every entry (the objects themselves are not touched).
  void clear();

  std::size_t size() const { return m_Map.size(); }
  iterator begin() { return m_Map.begin(); }
  iterator end() { return m_Map.end(); }
  const_iterator begin() const { return m_Map.begin(); }
  const_iterator end() const { return m_Map.end(); }

  // The entry of the probe's text, or end(): no sdbm value is computed, and
  // the text need not be NUL-terminated. For the catalogue's scan.
  friend iterator FindByProbe(ObjHashMap& map,
                              const SeededKeyProbe<CaseSensitive>& probe) {
    return map.m_Map.find(probe);
  }

 private:
  Map m_Map;
};

template <class Obj, class KeyOf, bool CaseSensitive, char Terminator>
ObjHashMap<Obj, KeyOf, CaseSensitive, Terminator>::ObjHashMap() = default;

template <class Obj, class KeyOf, bool CaseSensitive, char Terminator>
std::pair<typename ObjHashMap<Obj, KeyOf, CaseSensitive, Terminator>::iterator,
          bool>
ObjHashMap<Obj, KeyOf, CaseSensitive, Terminator>::insert(Obj const& obj) {
  return m_Map.emplace(Key(KeyOf()(obj)), obj);
}

template <class Obj, class KeyOf, bool CaseSensitive, char Terminator>
typename ObjHashMap<Obj, KeyOf, CaseSensitive, Terminator>::iterator
ObjHashMap<Obj, KeyOf, CaseSensitive, Terminator>::find(const Key& key) {
  return m_Map.find(key);
}

template <class Obj, class KeyOf, bool CaseSensitive, char Terminator>
void ObjHashMap<Obj, KeyOf, CaseSensitive, Terminator>::clear() {
  m_Map.clear();
}

#endif  // RYXLATE_BUNDLE_OBJ_HASH_MAP_H_
