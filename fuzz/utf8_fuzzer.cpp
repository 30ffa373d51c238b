// SPDX-License-Identifier: Apache-2.0
// Compares the UTF-8 check's pass over blocks of sixteen bytes with the rule
// character by character, on the input and on every tail of its first bytes
// (so that each character meets each place of a block).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "rules/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const size_t tails = size < 16 ? size : 16;
  for (size_t from = 0; from <= tails; ++from) {
    ryx::internal::UseUtf8Blocks(true);
    const bool byBlocks = ryx::IsUtf8(text + from, size - from);
    ryx::internal::UseUtf8Blocks(false);
    const bool byCharacters = ryx::IsUtf8(text + from, size - from);
    ryx::fuzz::Check(byBlocks == byCharacters, "UTF-8 passes",
                     "from byte " + std::to_string(from) + ": blocks say " +
                         (byBlocks ? "valid" : "invalid"));
  }
  ryx::internal::UseUtf8Blocks(true);
  return 0;
}
