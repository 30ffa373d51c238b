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
// specifications are the same either way.
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "common/buffer_copy.h"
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

// One piece of the template.
struct Segment_t {
  // 1: `text` is final; 0: an insert waiting for its argument.
  int done;
  // The ArgumentClass of the insert's argument.
  int type;
  // The literal text, or the specification until it is formatted.
  std::string text;
  // The argument position of an insert.
  std::size_t index;
};

// The segments of one call, deleted with the list on every way out.
class SegmentList {
 public:
  SegmentList() = default;
  SegmentList(const SegmentList&) = delete;
  SegmentList& operator=(const SegmentList&) = delete;
  ~SegmentList() {
    for (Segment_t* segment : m_Segments) delete segment;
  }

  void Add(int done, int type, std::string text, std::size_t index) {
    auto segment = std::make_unique<Segment_t>(
        Segment_t{done, type, std::move(text), index});
    m_Segments.push_back(segment.get());
    segment.release();
  }

  const std::vector<Segment_t*>& Segments() const { return m_Segments; }

 private:
  std::vector<Segment_t*> m_Segments;
};

// Splits `templ` into segments; returns the highest position named.
std::size_t Parse(const char* templ, SegmentList& list) {
  return ryx::TokenizeTypedSpecifications(
      templ, [&list](const ryx::TypedToken& token) {
        if (token.kind == ryx::TypedToken::Kind::kText) {
          list.Add(1, kText, std::string(token.written), 0);
        } else {
          list.Add(0, static_cast<int>(token.argument),
                   std::string(token.written), token.index);
        }
      });
}

// Formats `segment` from the argument `at` points to; `at` is not moved.
void FormatSegment(Segment_t& segment, va_list at) {
  segment.done = 1;
  if (!ryx::internal::IsSafeSpecification(segment.text)) return;
  char work[kWorkBufferSize];
  work[0] = '\0';
  va_list copy;
  va_copy(copy, at);
  const int written =
      std::vsnprintf(work, sizeof work, segment.text.c_str(), copy);
  va_end(copy);
  // The count may exceed what the buffer took; a %c of 0 may put a NUL
  // inside the output, which is kept.
  std::size_t length = written < 0 ? 0 : static_cast<std::size_t>(written);
  if (length > kWorkBufferSize - 1) length = kWorkBufferSize - 1;
  segment.text.assign(work, length);
}

// Formats every insert, position by position.
void FormatAll(const SegmentList& list, std::size_t highest, va_list args) {
  va_list at;
  va_copy(at, args);
  try {
    for (std::size_t i = 0; i <= highest; ++i) {
      int last = kInteger;
      for (Segment_t* segment : list.Segments()) {
        if (segment->done != 0 || segment->index != i) continue;
        last = segment->type;
        FormatSegment(*segment, at);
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
  SegmentList list;
  const std::size_t highest = Parse(templ, list);
  FormatAll(list, highest, args);
  std::string result;
  for (const Segment_t* segment : list.Segments()) result += segment->text;
  ryx::internal::CopyMessageZeroFilled(buf, size, result);
}
