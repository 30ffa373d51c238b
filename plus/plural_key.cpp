// SPDX-License-Identifier: Apache-2.0
// Building and splitting plural key names.
#include "plural_key.h"

#include <cstring>

namespace ryx::plus_internal {

// Builds names of the form base[variant] and splits them back into base and count or category. The
// builder copies a short key once, and each With call then writes only the bracketed part after
// it; longer names are assembled in the string. The key is also kept by pointer, so it must
// outlive the builder.
PluralKeyBuilder::PluralKeyBuilder(const char* key)
    : m_Key(key),
      m_KeySize(std::strlen(key)),
      m_OnStack(m_KeySize + sizeof("[other]") <= kStackBytes) {
  if (m_OnStack) std::memcpy(m_Stack, key, m_KeySize);
}

const char* PluralKeyBuilder::With(const char* variant) {
  const std::size_t variantSize = std::strlen(variant);
  // The 3 covers both brackets and the NUL: a 200-byte key with "other" needs 208 bytes.
  if (m_OnStack && m_KeySize + variantSize + 3 <= kStackBytes) {
    char* end = m_Stack + m_KeySize;
    *end++ = '[';
    std::memcpy(end, variant, variantSize);
    end += variantSize;
    *end++ = ']';
    *end = 0;
    return m_Stack;
  }
  m_Heap.assign(m_Key, m_KeySize);
  m_Heap += '[';
  m_Heap += variant;
  m_Heap += ']';
  return m_Heap.c_str();
}

const char* PluralKeyBuilder::WithCount(long long count) {
  char digits[4];
  if (count < 10) {
    digits[0] = static_cast<char>('0' + count);
    digits[1] = 0;
  } else {
    // 42 gives '4' and '2'; from 100 on, the quotient is no longer one digit.
    digits[0] = static_cast<char>('0' + count / 10);
    digits[1] = static_cast<char>('0' + count % 10);
    digits[2] = 0;
  }
  return With(digits);
}

}  // namespace ryx::plus_internal

namespace ryx {
namespace {

// Folds only `a`, so `b` must already be in lower case.
bool AsciiEqualsIgnoringCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != 0; ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return i == a.size() && b[i] == 0;
}

}  // namespace

bool SplitPluralKey(std::string_view name, PluralKeyName& out) {
  if (name.size() < 4 || name.back() != ']') return false;
  // The last bracket counts, so "a[b][2]" splits into base "a[b]" and variant "2".
  const std::size_t open = name.rfind('[');
  if (open == std::string_view::npos || open == 0) return false;
  const std::string_view variant =
      name.substr(open + 1, name.size() - open - 2);
  if (variant.empty()) return false;

  // Filled apart from `out`, which stays unchanged when the name is refused.
  PluralKeyName split;
  split.base = name.substr(0, open);
  split.variant = variant;
  if (variant.find_first_not_of("0123456789") == std::string_view::npos) {
    // Any 18-digit number fits a long long, so the sum below cannot overflow.
    if (variant.size() > 18) return false;
    split.isCount = true;
    for (char digit : variant) split.count = split.count * 10 + (digit - '0');
    out = split;
    return true;
  }
  for (int i = 0; i < 6; ++i) {
    const auto category = static_cast<PluralCategory>(i);
    if (AsciiEqualsIgnoringCase(variant, PluralCategoryName(category))) {
      split.category = category;
      out = split;
      return true;
    }
  }
  return false;
}

}  // namespace ryx
