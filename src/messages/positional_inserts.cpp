// Positional inserts: fills a message template with numbered or sequential
// placeholders from a list of insert strings.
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
// placeholder raises the next sequential index to one past its own index. A
// placeholder whose insert is absent (out of range or null) stays as written.
// Inserts from the next sequential index on that the template never reached
// are listed at the end: " (a, b)" — a null one among them is listed as an
// empty text, so the list keeps one entry per position.
#include <cstddef>
#include <string>
#include <string_view>

#include "messages/positional_inserts.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Scans one template into `out`.
class TemplateFiller {
 public:
  TemplateFiller(std::string& out, std::size_t count, const char** args)
      : m_Out(out), m_Count(args == nullptr ? 0 : count), m_Args(args) {}

  void Fill(const char* templ) {
    m_Out.clear();
    const char* p = templ == nullptr ? "" : templ;
    while (*p != '\0') {
      if (!IsIntroducer(*p)) {
        m_Out += *p++;
        continue;
      }
      if (m_Introducer == '\0') m_Introducer = *p;
      p = m_Introducer == '%' ? Percent(p) : Brace(p);
      if (p == nullptr) break;
    }
    ListSurplus();
  }

 private:
  bool IsIntroducer(char c) const {
    if (m_Introducer != '\0') return c == m_Introducer;
    return c == '%' || c == '{';
  }

  // Reads one or two digits at `p`; returns the first character after them.
  static const char* ReadIndex(const char* p, std::size_t& index) {
    index = static_cast<std::size_t>(*p++ - '0');
    if (IsDigit(*p)) index = index * 10 + static_cast<std::size_t>(*p++ - '0');
    return p;
  }

  // Handles the placeholder at `p` ("%..."); returns where scanning goes on,
  // or null when the template has ended.
  const char* Percent(const char* p) {
    const char* start = p++;
    if (*p == '\0') {
      m_Out += '%';
      return nullptr;
    }
    if (*p == '%') {
      m_Out += '%';
      return p + 1;
    }
    std::size_t index = 0;
    if (IsDigit(*p)) {
      p = ReadIndex(p, index);
    } else {
      index = m_NextSequential;
      if (*p == 'l' && p[1] != '\0') ++p;
      ++p;
    }
    Substitute(index,
               std::string_view(start, static_cast<std::size_t>(p - start)));
    return p;
  }

  // Handles the placeholder at `p` ("{..."); returns where scanning goes on,
  // or null when the template has ended.
  const char* Brace(const char* p) {
    const char* start = p++;
    if (*p == '\0') {
      m_Out += '{';
      return nullptr;
    }
    if (*p == '{') {
      m_Out += '{';
      return p + 1;
    }
    if (!IsDigit(*p)) {
      m_Out.append(start, 2);
      return p + 1;
    }
    std::size_t index = 0;
    p = ReadIndex(p, index);
    if (*p == '\0') {
      m_Out.append(start, static_cast<std::size_t>(p - start));
      return nullptr;
    }
    ++p;  // the character after the digits, "}" or not, is not interpreted
    const std::string_view written(start, static_cast<std::size_t>(p - start));
    if (p[-1] == '}') {
      Substitute(index, written);
    } else {
      m_Out += written;
    }
    return p;
  }

  void Substitute(std::size_t index, std::string_view written) {
    if (m_NextSequential < index + 1) m_NextSequential = index + 1;
    if (index < m_Count && m_Args[index] != nullptr) {
      m_Out += m_Args[index];
    } else {
      m_Out += written;
    }
  }

  void ListSurplus() {
    if (m_Count <= m_NextSequential) return;
    if (!m_Out.empty()) m_Out += ' ';
    m_Out += '(';
    for (std::size_t i = m_NextSequential; i < m_Count; ++i) {
      if (i != m_NextSequential) m_Out += ", ";
      if (m_Args[i] != nullptr) m_Out += m_Args[i];
    }
    m_Out += ')';
  }

  std::string& m_Out;
  const std::size_t m_Count;
  const char** const m_Args;
  char m_Introducer = '\0';
  std::size_t m_NextSequential = 0;
};

}  // namespace

namespace ryx::internal {

void FillPositional(std::string& out, const char* templ, std::size_t count,
                    const char** args) {
  // Built aside so that `out` keeps its text if an allocation fails.
  std::string message;
  TemplateFiller(message, count, args).Fill(templ);
  out.swap(message);
}

void FillPositional(std::string& out, const char* templ,
                    const PointerInserts& inserts) {
  const char* args[kPointerInserts];
  std::size_t count = 0;
  for (std::size_t i = 0; i < kPointerInserts; ++i) {
    args[i] = inserts[i];
    if (args[i] != nullptr) count = i + 1;
  }
  FillPositional(out, templ, count, args);
}

}  // namespace ryx::internal
