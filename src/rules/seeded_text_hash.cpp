// SPDX-License-Identifier: Apache-2.0
#include "rules/seeded_text_hash.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

namespace ryx::internal {

// Fills the seed with one getrandom call or, failing that, by chaining a single mixed start value
// through FoldedProduct.
KeyHashSeed DrawKeyHashSeed() {
  KeyHashSeed seed{};
  // A short read counts as failure too; the loop below then overwrites all three words.
  if (getrandom(seed.words, sizeof seed.words, 0) ==
      static_cast<ssize_t>(sizeof seed.words)) {
    return seed;
  }
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  uint64_t mixed = static_cast<uint64_t>(now.tv_nsec) ^
                   (static_cast<uint64_t>(now.tv_sec) << 20) ^
                   (static_cast<uint64_t>(getpid()) << 40) ^
                   reinterpret_cast<uintptr_t>(&seed);
  for (uint64_t& word : seed.words) {
    // Each round takes in the previous word, so one start value does not simply repeat three
    // times.
    mixed = FoldedProduct(mixed ^ 0x9E3779B97F4A7C15u, 0xD6E8FEB86659FD93u);
    word = mixed;
  }
  return seed;
}

}  // namespace ryx::internal
