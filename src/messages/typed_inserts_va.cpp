// SPDX-License-Identifier: Apache-2.0
// Typed inserts, form B: printf-style specifications, each optionally
// followed by ":N" to name its argument, filled from a va_list.
//
// The specifications and their argument positions are the rules' tokens
// (ryx::TokenizeTypedSpecifications, rules/message_template.h): from "%"
// through a conversion letter, ":1" to ":9" naming positions 0 to 8 and ":0"
// position 9, otherwise the next unnumbered position. Each position is
// formatted with a copy of the list moved to it, then the list steps past it.
//
// Only a specification that reads exactly one argument of the type its
// letter gives is formatted (IsSafeSpecification); any other one ("%n",
// "%*d", "%2$d", "%abd", "%Lf", ...) is written out as its own text. It
// still names its position, so the positions and the stepping of the other
// specifications are the same either way. The usual conversions are written
// by messages/plain_conversions.h, with the same bytes as vsnprintf; the
// others go through vsnprintf.
#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "RyXlate.h"
#include "common/buffer_copy.h"
#include "messages/plain_conversions.h"
#include "rules/message_template.h"
#include "rules/printf_conversion.h"

namespace {

// Stepping past an integer-class or pointer argument reads one 64-bit value:
// in the x86-64 calling convention every such argument (int, long, long
// long, size_t, a pointer) takes one 8-byte slot of the list, so the read
// moves the list by exactly one argument whatever its precise type.
static_assert(sizeof(unsigned long long) == 8 && sizeof(void*) == 8 &&
                  sizeof(long) == 8,
              "stepping assumes 8-byte integer and pointer arguments");

// One formatted insert fits this buffer, its terminating NUL included.
constexpr std::size_t kWorkBufferSize = 16384;

// The ArgumentClass values are those of ryx::TypedArgument.
enum ArgumentClass {
  kText = static_cast<int>(ryx::TypedArgument::kText),
  kInteger = static_cast<int>(ryx::TypedArgument::kInteger),
  kFloating = static_cast<int>(ryx::TypedArgument::kFloating),
};

// A specification up to this length is made NUL-terminated on the stack.
constexpr std::size_t kShortSpecification = 64;

// One piece of the template: a literal text, or an insert. A formatted
// insert's text is the range [begin, begin + length) of the call's store;
// an insert left unformatted is written out as its own text.
struct Piece {
  Piece(std::string_view text, bool isInsert, int argumentClass,
        std::size_t position)
      : written(text), insert(isInsert), type(argumentClass), index(position) {}
  std::string_view written;  // into the template
  bool insert;
  bool formatted = false;
  int type;           // the ArgumentClass of an insert's argument
  std::size_t index;  // the argument position of an insert
  std::size_t begin = 0;
  std::size_t length = 0;
};

// The pieces of one call, and the texts of its formatted inserts; a usual
// template fits both without a heap allocation.
using Pieces = boost::container::small_vector<Piece, 16>;
using Store = boost::container::small_vector<char, 512>;

// Splits `templ` into pieces; returns the highest position named.
std::size_t Parse(const char* templ, Pieces& pieces) {
  return ryx::TokenizeTypedSpecifications(
      templ, [&pieces](const ryx::TypedToken& token) {
        const bool insert = token.kind != ryx::TypedToken::Kind::kText;
        pieces.emplace_back(token.written, insert,
                            insert ? static_cast<int>(token.argument) : kText,
                            insert ? token.index : 0);
      });
}

// Keeps `text` as the formatted text of `piece`, cut as vsnprintf's output
// is cut by the work buffer.
void Keep(const ryx::internal::PlainText& text, Piece& piece, Store& store) {
  const std::size_t most = std::min(text.size(), kWorkBufferSize - 1);
  piece.formatted = true;
  piece.begin = store.size();
  piece.length = most;
  store.resize(store.size() + most, boost::container::default_init);
  text.WriteTo(store.data() + piece.begin, most);
}

// Formats a usual conversion from the argument `at` points to without
// vsnprintf; false leaves it to vsnprintf. `at` is not moved.
bool FormatPlain(const ryx::internal::Conversion& conversion, Piece& piece,
                 va_list at, Store& store) {
  using Length = ryx::internal::Conversion::Length;
  ryx::internal::PlainText text;
  bool done = false;
  va_list copy;
  va_copy(copy, at);
  switch (conversion.letter) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x': {
      // As vsnprintf reads it: an int up to "h", 64 bits from "l" on.
      const bool narrow = conversion.length == Length::kNone ||
                          conversion.length == Length::kChar ||
                          conversion.length == Length::kShort;
      const long long value =
          narrow ? va_arg(copy, int) : va_arg(copy, long long);
      done = ryx::internal::FormatPlainInteger(conversion, value, text);
      break;
    }
    case 's':
      done = ryx::internal::FormatPlainString(conversion,
                                              va_arg(copy, const char*), text);
      break;
    case 'f':
      done = ryx::internal::FormatPlainFixed(conversion, va_arg(copy, double),
                                             text);
      break;
    default:
      break;
  }
  va_end(copy);
  if (done) Keep(text, piece, store);
  return done;
}

// Formats `piece` from the argument `at` points to into `store`; `at` is
// not moved. An unsafe specification stays its own text.
void FormatPiece(Piece& piece, va_list at, Store& store) {
  ryx::internal::Conversion conversion;
  if (ryx::internal::UsesPlainConversions() &&
      ryx::internal::ReadSafeConversion(piece.written, conversion) &&
      FormatPlain(conversion, piece, at, store)) {
    return;
  }
  if (!ryx::internal::IsSafeSpecification(piece.written)) return;
  char shortSpec[kShortSpecification];
  std::string longSpec;
  const char* spec = shortSpec;
  if (piece.written.size() < kShortSpecification) {
    std::memcpy(shortSpec, piece.written.data(), piece.written.size());
    shortSpec[piece.written.size()] = '\0';
  } else {
    longSpec.assign(piece.written);
    spec = longSpec.c_str();
  }
  char work[kWorkBufferSize];
  work[0] = '\0';
  va_list copy;
  va_copy(copy, at);
  const int written = std::vsnprintf(work, sizeof work, spec, copy);
  va_end(copy);
  // The count may exceed what the buffer took; a %c of 0 may put a NUL
  // inside the output, which is kept.
  std::size_t length = written < 0 ? 0 : static_cast<std::size_t>(written);
  if (length > kWorkBufferSize - 1) length = kWorkBufferSize - 1;
  piece.formatted = true;
  piece.begin = store.size();
  piece.length = length;
  store.insert(store.end(), work, work + length);
}

// Formats every insert, position by position.
void FormatAll(Pieces& pieces, std::size_t highest, va_list args,
               Store& store) {
  va_list at;
  va_copy(at, args);
  try {
    for (std::size_t i = 0; i <= highest; ++i) {
      int last = kInteger;
      for (Piece& piece : pieces) {
        if (!piece.insert || piece.index != i) continue;
        last = piece.type;
        FormatPiece(piece, at, store);
      }
      // Nothing past the highest position is read: the caller passed no more.
      if (i == highest) break;
      if (last == kFloating) {
        (void)va_arg(at, double);
      } else {
        (void)va_arg(at, unsigned long long);
      }
    }
  } catch (...) {
    va_end(at);
    throw;
  }
  va_end(at);
}

}  // namespace

void CRyXlate::InsertVariableVA(char* buf, size_t size, const char* templ,
                                va_list args) {
  if (!ryx::internal::IsWritableBuffer(buf, size)) return;
  Pieces pieces;
  const std::size_t highest = Parse(templ, pieces);
  Store store;
  FormatAll(pieces, highest, args, store);
  // The pieces in the template's order, cut to what the buffer holds before
  // its NUL; the rest of the buffer is zero, as CopyMessageZeroFilled leaves
  // it.
  std::size_t room = size - 1;
  char* out = buf;
  for (const Piece& piece : pieces) {
    if (room == 0) break;
    const char* text =
        piece.formatted ? store.data() + piece.begin : piece.written.data();
    const std::size_t length =
        piece.formatted ? piece.length : piece.written.size();
    const std::size_t n = length < room ? length : room;
    std::memcpy(out, text, n);
    out += n;
    room -= n;
  }
  std::memset(out, 0, room + 1);
}
