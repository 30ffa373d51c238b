// SPDX-License-Identifier: Apache-2.0
// Typed inserts, form A: the typed conversions "%d", "%i", "%o", "%x", "%f"
// and "%s" take the arguments in order into value slots 1 to 9, and the
// references "%d:N" (any of the six letters, N from 1 to 9) show slot N. The
// two readings of the template are the rules' (rules/message_template.h).
//
// The k-th conversion fills slot k, so the letters give the argument types
// in argument order and the digits the places. Conversions after the ninth
// still take their argument, so the list is read as the template says, but
// their values are not kept. A number is formatted into a 256-byte buffer
// and cut to 255 bytes when longer (a huge double with "%f"); a null text
// for "%s" fills its slot with nothing.
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

#include "RyXlate.h"
#include "common/buffer_copy.h"
#include "rules/message_template.h"

namespace {

constexpr std::size_t kSlotCount = 9;
constexpr std::size_t kNumberBufferSize = 256;

// Formats one number with `format`; cut to fit the work buffer.
template <typename Value>
std::string FormatNumber(const char* format, Value value) {
  char number[kNumberBufferSize];
  number[0] = '\0';
  std::snprintf(number, sizeof number, format, value);
  return number;
}

// Takes the argument of `letter` from the list; its text when `keep`.
std::string TakeValue(char letter, va_list& args, bool keep) {
  switch (letter) {
    case 'd':
    case 'i': {
      const int value = va_arg(args, int);
      return keep ? FormatNumber("%d", value) : std::string();
    }
    case 'o': {
      const unsigned value = static_cast<unsigned>(va_arg(args, int));
      return keep ? FormatNumber("%o", value) : std::string();
    }
    case 'x': {
      const unsigned value = static_cast<unsigned>(va_arg(args, int));
      return keep ? FormatNumber("%x", value) : std::string();
    }
    case 'f': {
      const double value = va_arg(args, double);
      return keep ? FormatNumber("%f", value) : std::string();
    }
    default: {  // 's'
      const char* text = va_arg(args, const char*);
      return keep && text != nullptr ? std::string(text) : std::string();
    }
  }
}

// The value pass: fills the slots from the arguments.
void FillSlots(const char* templ, va_list& args, std::string* slots) {
  ryx::TokenizeSlotConversions(templ, [&](char letter, std::size_t ordinal) {
    const bool keep = ordinal < kSlotCount;
    std::string value = TakeValue(letter, args, keep);
    if (keep) slots[ordinal] = std::move(value);
  });
}

// The output pass: the template with its references replaced.
std::string ShowSlots(const char* templ, const std::string* slots) {
  std::string result;
  ryx::TokenizeSlotReferences(templ, [&](const ryx::SlotToken& token) {
    if (token.kind == ryx::SlotToken::Kind::kText) {
      result += token.written;
    } else {
      result += slots[token.slot];
    }
  });
  return result;
}

}  // namespace

void CRyXlate::InsertVariable(char* buf, size_t size, const char* templ, ...) {
  if (!ryx::internal::IsWritableBuffer(buf, size)) return;
  const char* text = templ == nullptr ? "" : templ;
  std::string slots[kSlotCount];
  va_list args;
  va_start(args, templ);
  try {
    FillSlots(text, args, slots);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  ryx::internal::CopyMessageZeroFilled(buf, size, ShowSlots(text, slots));
}
