// SPDX-License-Identifier: Apache-2.0
// The tokens of message templates: positional inserts, and printf-style
// typed specifications with their argument numbers.
//
// Positional inserts.
//
// Template grammar. The first "%" or "{" of the template is its introducer
// and fixes the style; before it both are plain text, after it the other one
// is. "d" is a decimal digit.
//
//   percent style                      brace style
//   "%%"        one "%"                "{{"        one "{"
//   "%d", "%dd" insert d / dd          "{d}", "{dd}" insert d / dd
//   "%l" + any  next sequential insert "{d" / "{dd" + any other character:
//   "%" + any   next sequential insert             copied unchanged, and the
//   "%" at end  one "%"                            character is not read
//                                      "{" + other: both copied unchanged
//                                      "{" at end, "{d" at end: unchanged
//
// A third digit is plain text ("%123" is insert 12 and "3"). Every
// placeholder raises the next sequential index to one past its own index.
//
//   std::size_t next = ryx::TokenizePositional("Hi %s, %0!", [](const
//   ryx::PositionalToken& t) {...});
//   // tokens: text "Hi ", insert 0 "%s", text ", ", insert 0 "%0", text "!";
//   next == 1
#ifndef RYXLATE_RULES_MESSAGE_TEMPLATE_H_
#define RYXLATE_RULES_MESSAGE_TEMPLATE_H_

#include <cstddef>
#include <string_view>

namespace ryx {

struct PositionalToken {
  enum class Kind {
    kText,    // `written` is copied as it stands
    kInsert,  // insert `index`, or `written` when the insert is absent
  };
  Kind kind;
  std::string_view written;  // points into the template
  std::size_t index = 0;     // kInsert: the insert's number, from 0
  bool sequential = false;   // kInsert: numbered by position, not written
};

// Calls `handle(const PositionalToken&)` for each token of `templ` (null is
// the empty template), in template order, and returns the next sequential
// index after the last placeholder: the first insert no placeholder reached
// by position. Keeps no state; throws only what `handle` throws.
template <class Handler>
std::size_t TokenizePositional(const char* templ, Handler&& handle);

// The class of argument a typed specification reads.
enum class TypedArgument { kText = 0, kInteger = 1, kFloating = 2 };

// The class of a conversion letter of a typed specification: c d i o p u x
// read an integer, s a text, f a floating-point number; false for any other
// character.
bool TypedArgumentOf(char letter, TypedArgument& argument);

struct TypedToken {
  enum class Kind {
    kText,           // `written` is copied as it stands
    kSpecification,  // from "%" through its conversion letter
  };
  Kind kind;
  std::string_view written;  // points into the template, without any ":N"
  TypedArgument argument = TypedArgument::kText;
  std::size_t index = 0;  // kSpecification: the argument position, from 0
  bool numbered = false;  // named by ":N" rather than taken in turn
};

// The tokens of a template of printf-style specifications, each optionally
// followed by ":N" to name its argument. A specification runs from "%"
// through the first conversion letter (TypedArgumentOf); ":1" to ":9" name
// the arguments at positions 0 to 8 and ":0" position 9, otherwise the next
// unnumbered position is taken. A "%" that no letter ends is dropped with
// the rest of the template. Calls `handle(const TypedToken&)` in template
// order and returns the highest position named (0 when there is none). Null
// is the empty template. Whether a specification is safe to format is not
// judged here. Keeps no state; throws only what `handle` throws.
//
//   "%d of %s:1" -> spec "%d" 0, text " of ", spec "%s" 0 numbered; returns 0
template <class Handler>
std::size_t TokenizeTypedSpecifications(const char* templ, Handler&& handle);

// Templates of value slots: the conversions "%d", "%i", "%o", "%x", "%f" and
// "%s" take the arguments in order, the k-th into slot k, and the references
// "%X:N" (X one of the six letters, N from 1 to 9) show slot N - 1. The
// template is read twice, and the two readings differ by design: for the
// values every "%" and the character after it are one pair (a conversion when
// that character is one of the letters); for the output a reference is
// shown, and everything else after a "%" is dropped up to the end of what a
// reference would have been ("%" and one character when it is no letter,
// three when no ":" follows, four otherwise).

// Whether `c` is a conversion letter of a slot template.
inline bool IsSlotLetter(char c) {
  return c == 'd' || c == 'i' || c == 'f' || c == 'o' || c == 's' || c == 'x';
}

// Calls `handle(char letter, std::size_t ordinal)` for each conversion of
// `templ` in order (ordinal from 0) and returns how many there are.
template <class Handler>
std::size_t TokenizeSlotConversions(const char* templ, Handler&& handle);

struct SlotToken {
  enum class Kind {
    kText,       // `written` is shown as it stands
    kReference,  // slot `slot` (0 to 8) is shown
  };
  Kind kind;
  std::string_view written;  // points into the template
  std::size_t slot = 0;
};

// Calls `handle(const SlotToken&)` for what the output shows of `templ`, in
// order; what it drops gets no token.
template <class Handler>
void TokenizeSlotReferences(const char* templ, Handler&& handle);

// ---------------------------------------------------------------------------
// Implementation details below.
namespace internal {

inline bool IsTemplateDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one or two digits at `p`; returns the first character after them.
inline const char* ReadInsertIndex(const char* p, std::size_t& index) {
  index = static_cast<std::size_t>(*p++ - '0');
  if (IsTemplateDigit(*p))
    index = index * 10 + static_cast<std::size_t>(*p++ - '0');
  return p;
}

inline std::string_view Span(const char* from, const char* to) {
  return std::string_view(from, static_cast<std::size_t>(to - from));
}

}  // namespace internal

template <class Handler>
std::size_t TokenizePositional(const char* templ, Handler&& handle) {
  using internal::IsTemplateDigit;
  using internal::Span;
  using Kind = PositionalToken::Kind;
  std::size_t next = 0;
  char introducer = '\0';
  const auto text = [&handle](std::string_view written) {
    handle(PositionalToken{Kind::kText, written});
  };
  const auto insert = [&handle, &next](std::string_view written,
                                       std::size_t index, bool sequential) {
    if (next < index + 1) next = index + 1;
    handle(PositionalToken{Kind::kInsert, written, index, sequential});
  };
  const char* p = templ == nullptr ? "" : templ;
  while (*p != '\0') {
    const char* run = p;
    while (*p != '\0' &&
           (introducer != '\0' ? *p != introducer : *p != '%' && *p != '{')) {
      ++p;
    }
    if (p != run) text(Span(run, p));
    if (*p == '\0') break;
    if (introducer == '\0') introducer = *p;
    const char* start = p++;
    if (*p == '\0') {  // "%" or "{" at the end
      text(Span(start, p));
      break;
    }
    if (*p == introducer) {  // "%%" or "{{"
      text(Span(start, p));
      ++p;
      continue;
    }
    std::size_t index = 0;
    if (introducer == '%') {
      if (IsTemplateDigit(*p)) {
        p = internal::ReadInsertIndex(p, index);
        insert(Span(start, p), index, false);
      } else {
        if (*p == 'l' && p[1] != '\0') ++p;
        ++p;
        insert(Span(start, p), next, true);
      }
      continue;
    }
    if (!IsTemplateDigit(*p)) {  // "{" and another character
      ++p;
      text(Span(start, p));
      continue;
    }
    p = internal::ReadInsertIndex(p, index);
    if (*p == '\0') {
      text(Span(start, p));
      break;
    }
    ++p;  // the character after the digits, "}" or not, is not interpreted
    if (p[-1] == '}') {
      insert(Span(start, p), index, false);
    } else {
      text(Span(start, p));
    }
  }
  return next;
}

template <class Handler>
std::size_t TokenizeTypedSpecifications(const char* templ, Handler&& handle) {
  using internal::Span;
  using Kind = TypedToken::Kind;
  std::size_t next = 0;
  std::size_t highest = 0;
  const char* p = templ == nullptr ? "" : templ;
  while (*p != '\0') {
    const char* run = p;
    while (*p != '\0' && *p != '%') ++p;
    if (p != run) handle(TypedToken{Kind::kText, Span(run, p)});
    if (*p == '\0') break;
    const char* start = p++;
    TypedArgument argument = TypedArgument::kText;
    while (*p != '\0' && !TypedArgumentOf(*p, argument)) ++p;
    if (*p == '\0') break;  // unfinished: dropped
    ++p;
    TypedToken token{Kind::kSpecification, Span(start, p), argument};
    if (p[0] == ':' && p[1] >= '0' && p[1] <= '9') {
      token.index = p[1] == '0' ? 9 : static_cast<std::size_t>(p[1] - '1');
      token.numbered = true;
      p += 2;
    } else {
      token.index = next++;
    }
    if (token.index > highest) highest = token.index;
    handle(token);
  }
  return highest;
}

template <class Handler>
std::size_t TokenizeSlotConversions(const char* templ, Handler&& handle) {
  std::size_t count = 0;
  for (const char* p = templ == nullptr ? "" : templ; *p != '\0';) {
    if (*p != '%') {
      ++p;
      continue;
    }
    const char letter = p[1];
    if (letter == '\0') break;
    p += 2;
    if (IsSlotLetter(letter)) handle(letter, count++);
  }
  return count;
}

template <class Handler>
void TokenizeSlotReferences(const char* templ, Handler&& handle) {
  using Kind = SlotToken::Kind;
  for (const char* p = templ == nullptr ? "" : templ; *p != '\0';) {
    const char* run = p;
    while (*p != '\0' && *p != '%') ++p;
    if (p != run) handle(SlotToken{Kind::kText, internal::Span(run, p)});
    if (*p == '\0' || p[1] == '\0') break;
    if (!IsSlotLetter(p[1])) {
      p += 2;
      continue;
    }
    if (p[2] == '\0') break;
    if (p[2] != ':') {
      p += 3;
      continue;
    }
    if (p[3] == '\0') break;
    if (p[3] >= '1' && p[3] <= '9') {
      handle(SlotToken{Kind::kReference, internal::Span(p, p + 4),
                       static_cast<std::size_t>(p[3] - '1')});
    }
    p += 4;
  }
}

}  // namespace ryx

#endif  // RYXLATE_RULES_MESSAGE_TEMPLATE_H_
