// SPDX-License-Identifier: Apache-2.0
// Names of plural keys: `base[variant]`.
#ifndef RYXLATE_PLUS_PLURAL_KEY_H_
#define RYXLATE_PLUS_PLURAL_KEY_H_

#include <cstddef>
#include <string>

#include "RyXlatePlus.h"

namespace ryx::plus_internal {

// The counts that have explicit forms `key[N]`.
constexpr long long kMaxExplicitCount = 99;

// Builds `key[variant]` for one key and several variants in turn, in a
// stack buffer when the key is short enough (the usual case: no allocation),
// otherwise in a string.
class PluralKeyBuilder {
 public:
  explicit PluralKeyBuilder(const char* key);
  PluralKeyBuilder(const PluralKeyBuilder&) = delete;
  PluralKeyBuilder& operator=(const PluralKeyBuilder&) = delete;

  // `key[variant]`; valid until the next call.
  const char* With(const char* variant);
  // `key[count]`, for 0 <= count <= kMaxExplicitCount.
  const char* WithCount(long long count);

 private:
  // The longest variant is "other" or a two-digit count; with the brackets
  // and the NUL, a key of up to 200 bytes fits.
  static constexpr std::size_t kStackBytes = 224;
  static_assert(kStackBytes >= 200 + sizeof("[other]"));

  const char* m_Key;
  std::size_t m_KeySize;
  bool m_OnStack;  // the key is copied to m_Stack, with room for any variant
  char m_Stack[kStackBytes];
  std::string m_Heap;
};

}  // namespace ryx::plus_internal

#endif  // RYXLATE_PLUS_PLURAL_KEY_H_
