// SPDX-License-Identifier: Apache-2.0
#include "exchange/pseudo_text.h"

#include <tuple>
#include <vector>

#include "rules/message_template.h"

namespace ryxtool {

namespace {

// Accented look-alikes of 'A' to 'Z' and 'a' to 'z', in UTF-8.
constexpr const char* kUpper[26] = {"Å", "Ɓ", "Ç", "Đ", "É", "Ƒ", "Ĝ", "Ĥ", "Î",
                                    "Ĵ", "Ķ", "Ĺ", "Ṁ", "Ñ", "Ö", "Þ", "Ǫ", "Ŕ",
                                    "Š", "Ŧ", "Û", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};
constexpr const char* kLower[26] = {"å", "ƀ", "ç", "đ", "é", "ƒ", "ĝ", "ĥ", "î",
                                    "ĵ", "ķ", "ĺ", "ṁ", "ñ", "ö", "þ", "ǫ", "ŕ",
                                    "š", "ŧ", "û", "ṽ", "ŵ", "ẋ", "ý", "ž"};

// Whether a typed specification ("%" through its conversion letter) was
// meant as one: only printf's flag, width, precision and length characters
// stand between.
bool MeantAsSpecification(std::string_view spec) {
  static constexpr std::string_view kInner = "-+ #0123456789.*$'hljztLq";
  for (std::size_t i = 1; i + 1 < spec.size(); ++i) {
    if (kInner.find(spec[i]) == std::string_view::npos) return false;
  }
  return true;
}

// The typed specifications of `text` when it reads as a typed template: it
// has some, and each was meant as one. In a positional text such as
// "%0 items" the typed rules would read "%0 it" as a specification; that is
// text to translate, and the text's specifications are then none.
std::vector<ryx::TypedToken> Specifications(const std::string& text) {
  std::vector<ryx::TypedToken> specs;
  bool typed = true;
  ryx::TokenizeTypedSpecifications(text.c_str(), [&](const ryx::TypedToken& t) {
    if (t.kind != ryx::TypedToken::Kind::kSpecification) return;
    typed = typed && MeantAsSpecification(t.written);
    specs.push_back(t);
  });
  if (!typed) specs.clear();
  return specs;
}

// The byte ranges of `text` that the template rules read as placeholders or
// escapes, as a mark per byte.
std::vector<bool> Protected(const std::string& text) {
  std::vector<bool> marks(text.size(), false);
  const char* base = text.c_str();
  const auto mark = [&marks, base](const char* from, std::size_t length) {
    const std::size_t start = static_cast<std::size_t>(from - base);
    for (std::size_t i = start; i < start + length && i < marks.size(); ++i)
      marks[i] = true;
  };
  ryx::TokenizePositional(base, [&](const ryx::PositionalToken& t) {
    if (t.kind == ryx::PositionalToken::Kind::kInsert) {
      mark(t.written.data(), t.written.size());
    } else if (t.written.size() == 1 &&
               (t.written[0] == '%' || t.written[0] == '{') &&
               t.written.data()[1] == t.written[0]) {
      mark(t.written.data(),
           2);  // "%%" or "{{": the token shows one of the two
    }
  });
  for (const ryx::TypedToken& t : Specifications(text)) {
    std::size_t length = t.written.size();
    if (t.numbered) length += 2;  // the ":N" after it
    mark(t.written.data(), length);
  }
  // "{...}" and "{{...}}" spans, nested ones whole: a host's own
  // placeholders ("{0,date}", "{{pagesCount}}") that a translator keeps.
  std::size_t depth = 0;
  std::size_t open = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      if (depth++ == 0) open = i;
    } else if (text[i] == '}' && depth > 0 && --depth == 0) {
      mark(base + open, i + 1 - open);
    }
  }
  // Markup and character references ("<b>", "</a>", "<br/>", "&amp;",
  // "&#160;"): what a host renders as HTML or XML breaks when accented.
  const auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  };
  const auto alnum = [&letter](char c) {
    return letter(c) || (c >= '0' && c <= '9');
  };
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '<' && (letter(text[i + 1]) || text[i + 1] == '/' ||
                           text[i + 1] == '!' || text[i + 1] == '?')) {
      const std::size_t close = text.find_first_of("<>", i + 1);
      if (close != std::string::npos && text[close] == '>') {
        mark(base + i, close + 1 - i);
        i = close;
      }
    } else if (text[i] == '&') {
      std::size_t j = i + 1;
      if (text[j] == '#') {
        ++j;
        if (j < text.size() && (text[j] == 'x' || text[j] == 'X')) ++j;
      } else if (!letter(text[j])) {
        continue;
      }
      const std::size_t first = j;
      while (j < text.size() && alnum(text[j])) ++j;
      if (j > first && j < text.size() && text[j] == ';') {
        mark(base + i, j + 1 - i);
        i = j;
      }
    }
  }
  return marks;
}

bool EdgeSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

// What the template rules see of a text: its inserts, the first insert no
// placeholder reached, and its typed specifications, in order.
using Shape = std::vector<std::tuple<int, std::string, std::size_t, bool, int>>;

Shape ShapeOf(const std::string& text) {
  Shape shape;
  const std::size_t next =
      ryx::TokenizePositional(text.c_str(), [&](const ryx::PositionalToken& t) {
        if (t.kind == ryx::PositionalToken::Kind::kInsert) {
          shape.emplace_back(0, std::string(t.written), t.index, t.sequential,
                             0);
        }
      });
  shape.emplace_back(1, "", next, false, 0);
  for (const ryx::TypedToken& t : Specifications(text)) {
    shape.emplace_back(2, std::string(t.written), t.index, t.numbered,
                       static_cast<int>(t.argument));
  }
  return shape;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

std::string PseudoText(std::string_view text, unsigned expandPercent) {
  if (text.empty()) return "";
  const std::string original(text);
  const std::vector<bool> keep = Protected(original);
  // White space at either end stays outside the brackets, as a translation
  // keeps it.
  std::size_t begin = 0;
  std::size_t end = original.size();
  while (begin < end && EdgeSpace(original[begin])) ++begin;
  while (end > begin && EdgeSpace(original[end - 1])) --end;
  if (begin == end) return original;
  const std::string lead = original.substr(0, begin);
  const std::string trail = original.substr(end);
  std::string accented;
  accented.reserve(original.size() * 2);
  for (std::size_t i = begin; i < end; ++i) {
    const char c = original[i];
    if (!keep[i] && c >= 'A' && c <= 'Z') {
      accented += kUpper[c - 'A'];
    } else if (!keep[i] && c >= 'a' && c <= 'z') {
      accented += kLower[c - 'a'];
    } else {
      accented += c;
    }
  }
  const std::size_t characters = CharacterCount(original);
  const std::size_t padCount = (characters * expandPercent + 99) / 100;
  const std::string padding(padCount, '~');

  const Shape shape = ShapeOf(original);
  std::string candidate = lead + "[" + accented + padding + "]" + trail;
  if (ShapeOf(candidate) == shape) return candidate;
  candidate = lead + "[" + padding + accented + trail;
  if (ShapeOf(candidate) == shape) return candidate;
  return original;
}

}  // namespace ryxtool
