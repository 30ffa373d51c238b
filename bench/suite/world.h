// SPDX-License-Identifier: Apache-2.0
// The benchmark world: the data of one run, loaded once into every back end
// (ours and the peers) before any benchmark starts, so that all figures of a
// run are measured on the same data in the same process.
#ifndef RYX_BENCH_WORLD_H_
#define RYX_BENCH_WORLD_H_

#include <unicode/ures.h>

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "RyXlate.h"
#include "data_files.h"

namespace ryxbench {

// One key set (1,000 or 100,000 keys) in the lookup locale, in every back end.
struct KeySet {
  std::size_t size = 0;
  std::vector<std::string> keys;
  // The keys in the precomputed random order of the hit benchmarks: the same
  // order for every back end, so the large set measures cache misses too.
  std::vector<const char*> order;
  std::vector<const std::string*> orderStrings;
  // The lookup locale's texts, by key index.
  std::vector<std::string> texts;

  std::unordered_map<std::string, std::string> stdMap;
  boost::unordered_flat_map<std::string, std::string> flatMap;
  // Ours; null when the back end did not serve the request with the expected
  // translator kind (then the benchmarks that need it are left out).
  CRyXlate* properties = nullptr;
  CRyXlate* dictionary = nullptr;
  // Peers.
  std::string gettextDomain;
  UResourceBundle* icu = nullptr;
};

// Heap bytes of the large set, measured while it was loaded.
struct MemoryFigures {
  double fileBytesProperties = 0;
  double fileBytesLang = 0;
  double heapProperties = -1;  // -1: not measured
  double heapDictionary = -1;
  double heapStdMap = -1;
  double heapFlatMap = -1;
};

struct World {
  explicit World(const std::string& root) : paths(root) {}
  DataPaths paths;
  KeySet small;
  KeySet large;
  // Keys that no back end has, in a fixed order.
  std::vector<std::string> missing;
  std::vector<const char*> missingOrder;
  MemoryFigures memory;
};

// Loads the data below `root` into every back end. Must run before any
// benchmark and before any other lookup of the library in this process.
// False when the data is missing or a peer cannot read it.
bool BuildWorld(const std::string& root);
// The world built by BuildWorld.
World& TheWorld();

// Live heap bytes of the process (malloc's in-use bytes, mmapped blocks
// included).
double HeapBytesInUse();

// Copies `text` into `buffer` of `size` bytes, cut to size - 1 bytes: what a
// peer without a buffer form needs to match our buffer form.
inline void CopyTruncated(char* buffer, std::size_t size, const char* text) {
  std::size_t n = std::strlen(text);
  if (n >= size) n = size - 1;
  std::memcpy(buffer, text, n);
  buffer[n] = 0;
}

}  // namespace ryxbench

#endif  // RYX_BENCH_WORLD_H_
