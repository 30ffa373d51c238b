/*
 * Reads two line-based formats into lists of keyed entries and looks keys up without regard to
 * case. A ".lang" file is fed line by line to LangReader, a small state machine that passes a
 * header, then pairs each key line with the value line that follows. A ".properties" file is read
 * through NextLine, which checks and trims each line, while the caller joins continued ones. Both
 * paths hand finished entries to Store, which keeps one entry per key. LangReader holds the
 * current entry back until the next one starts, so End has to follow the last line.
 */
#include "text_files.h"

#include <strings.h>

#include <cstring>
#include <fstream>

namespace ryxtool {

namespace {

// A fixed list instead of isspace, whose answer depends on the locale.
bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

std::string Trim(const std::string& text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && IsSpace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && IsSpace(static_cast<unsigned char>(text[e - 1]))) --e;
  return text.substr(b, e - b);
}

// The keywords passed here mostly end in a space, so that "Key " does not match "Keyboard". As
// lines arrive trimmed, a keyword with nothing after it cannot match this way and needs
// EqualsIgnoringCase.
bool StartsWithIgnoringCase(const std::string& text, const char* word) {
  return ::strncasecmp(text.c_str(), word, std::strlen(word)) == 0;
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
  return ::strcasecmp(text.c_str(), word) == 0;
}

// The text after a keyword of `skip` characters and the white space after it.
std::string After(const std::string& line, std::size_t skip) {
  // `skip` must be the length of the matched keyword, its space included: 4 for "Key ". The size
  // test keeps substr from throwing when it lies beyond the end.
  return skip >= line.size() ? std::string() : Trim(line.substr(skip));
}

// A repeated key replaces only the value. The entry keeps its place in the list, its first
// spelling and its first line number.
void Store(std::vector<FileEntry>& entries, const FileEntry& entry) {
  for (FileEntry& e : entries) {
    if (::strcasecmp(e.key.c_str(), entry.key.c_str()) == 0) {
      e.value = entry.value;
      return;
    }
  }
  entries.push_back(entry);
}

// The ".lang" loader's entry state.
enum class Pending { kNone, kKey, kValue, kButton, kLabel };

// An entry moves from kKey to kValue, or from kButton to kLabel, and is stored only from the
// second state of its pair.
class LangReader {
 public:
  explicit LangReader(LangContents& contents) : m_Contents(contents) {}

  void Line(const std::string& raw, long number) {
    // Only the first 4095 bytes of a line count, leading white space included.
    std::string line = raw.substr(0, 4095);
    const std::string text = Trim(line);
    // Comments are dropped before the test for blank lines, so a comment neither ends the header
    // nor interrupts an entry.
    if (text.rfind('#', 0) == 0 || text.rfind(';', 0) == 0 ||
        text.rfind("//", 0) == 0) {
      return;
    }
    if (text.empty()) {
      // Blank lines before the first recognized directive do not end the header. Inside the body
      // they change nothing, and a pending entry stays open across them.
      if (m_HeaderSeen) m_InBody = true;
      return;
    }
    if (!m_InBody) {
      // Header has to be the left operand. The other way round, the short circuit would skip it
      // after the first directive and later charset lines would not be recorded.
      m_HeaderSeen = Header(text, number) || m_HeaderSeen;
    } else {
      Body(text, number);
    }
  }

  void End() { Finish(); }

 private:
  bool Header(const std::string& text, long number) {
    // These only mark the header as seen; their values are not kept.
    static const char* const kDirectives[] = {
        "Long Name ", "LongName ", "Name ", "Description ", "Images ",
        "Image Directory ", "Image Path ", "Prompt Suffix ", "Directory ",
        "Direction "};
    if (StartsWithIgnoringCase(text, "Charset ")) {
      m_Contents.charsets.push_back({"", After(text, 8), number});
      return true;
    }
    if (StartsWithIgnoringCase(text, "Character Set ")) {
      m_Contents.charsets.push_back({"", After(text, 14), number});
      return true;
    }
    if (EqualsIgnoringCase(text, "Debug")) return true;
    for (const char* d : kDirectives) {
      if (StartsWithIgnoringCase(text, d)) return true;
    }
    return false;
  }

  void Body(const std::string& text, long number) {
    // A line that starts with "&" extends whichever part was read last, with no separator added.
    // Spaces after the "&" survive, so "Key Hello" followed by "& world" gives the key "Hello
    // world". Line passes on no empty text, so text[0] exists.
    if (text[0] == '&') {
      const std::string more = text.substr(1);
      switch (m_Pending) {
        case Pending::kButton:
        case Pending::kKey: m_Entry.key += more; break;
        case Pending::kLabel:
        case Pending::kValue: m_Entry.value += more; break;
        case Pending::kNone: break;
      }
    } else if (StartsWithIgnoringCase(text, "Key ")) {
      // The previous entry has to be stored first, since Start overwrites m_Entry.
      Finish();
      Start(Pending::kKey, After(text, 4), number);
    } else if (StartsWithIgnoringCase(text, "Button ")) {
      Finish();
      Start(Pending::kButton, After(text, 7), number);
    } else if (StartsWithIgnoringCase(text, "Val ")) {
      Value(true, After(text, 4));
    } else if (EqualsIgnoringCase(text, "Val") || EqualsIgnoringCase(text, "Value")) {
      // A bare keyword gives an empty text, and the entry is still stored.
      Value(true, "");
    } else if (StartsWithIgnoringCase(text, "Value ")) {
      Value(true, After(text, 6));
    } else if (StartsWithIgnoringCase(text, "Label ")) {
      Value(false, After(text, 6));
    } else if (EqualsIgnoringCase(text, "Label")) {
      Value(false, "");
    }
  }

  void Start(Pending what, const std::string& key, long number) {
    m_Pending = what;
    m_Entry = {key, "", number};
  }

  void Value(bool isValue, const std::string& text) {
    if (isValue && m_Pending == Pending::kKey) {
      m_Pending = Pending::kValue;
      m_Entry.value = text;
    } else if (!isValue && m_Pending == Pending::kButton) {
      m_Pending = Pending::kLabel;
      m_Entry.value = text;
    } else {
      // A second value line for the same key also ends here, because the state is by then kValue,
      // and so the whole entry is lost, not just the second value.
      m_Pending = Pending::kNone;  // the loader drops the entry
    }
  }

  // An entry still at kKey or kButton has had no value and is discarded.
  void Finish() {
    if (m_Pending == Pending::kValue) Store(m_Contents.texts, m_Entry);
    if (m_Pending == Pending::kLabel) Store(m_Contents.buttons, m_Entry);
    m_Pending = Pending::kNone;
  }

  LangContents& m_Contents;
  bool m_HeaderSeen = false;
  bool m_InBody = false;
  Pending m_Pending = Pending::kNone;
  FileEntry m_Entry;
};

// The reader's UTF-8 rule: sequences of up to six bytes, overlong forms
// rejected.
bool IsUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    std::size_t len = 0;
    // The least value allowed for the second byte. It rises for the lead bytes that could
    // otherwise start an overlong form: E0 80 80 fails because 80 is below A0.
    unsigned char low = 0x80;
    if (c < 0x80) len = 1;
    else if (c < 0xC2) return false;
    else if (c < 0xE0) len = 2;
    else if (c < 0xF0) { len = 3; if (c == 0xE0) low = 0xA0; }
    else if (c < 0xF8) { len = 4; if (c == 0xF0) low = 0x90; }
    else if (c < 0xFC) { len = 5; if (c == 0xF8) low = 0x88; }
    else if (c < 0xFE) { len = 6; if (c == 0xFC) low = 0x84; }
    else return false;
    // A sequence cut off by the end of the line is rejected before its missing bytes are read.
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
    }
    if (len > 1 && p[i + 1] < low) return false;
    i += len;
  }
  return true;
}

// The next physical line, checked and trimmed; false at the end.
bool NextLine(std::ifstream& in, long& number, std::string& line) {
  if (!std::getline(in, line)) return false;
  ++number;
  // An invalid line is treated as blank but still counted, so later line numbers stay right.
  if (!IsUtf8(line)) line.clear();
  // Removed before trimming, because Trim does not know the mark and would leave any spaces behind
  // it in place.
  if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
  line = Trim(line);
  return true;
}

char Unescaped(char c) {
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return c;
  }
}

}  // namespace

bool ReadLangFile(const std::string& path, LangContents& contents) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  LangReader reader(contents);
  std::string line;
  long number = 0;
  while (std::getline(in, line)) reader.Line(line, ++number);
  reader.End();
  return true;
}

bool ReadPropertiesFile(const std::string& path, std::vector<FileEntry>& entries) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  long number = 0;
  while (NextLine(in, number, line)) {
    if (line.empty() || line[0] == '#') continue;
    // The first "=" divides the line, so "a=b=c" has the key "a" and the value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // The number is taken now, before continuation lines move it on.
    FileEntry entry{Trim(line.substr(0, eq)), "", number};
    std::string rest = Trim(line.substr(eq + 1));
    for (;;) {
      bool more = false;
      for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '\\') {
          entry.value += rest[i];
        } else if (i + 1 < rest.size()) {
          entry.value += Unescaped(rest[++i]);
        } else {
          // Only an unpaired backslash at the end of the line continues it; a pair there yields
          // one backslash and ends the value. "one \" followed by "two" gives "one two".
          more = true;
        }
      }
      // A blank or invalid line ends the value, and what was gathered so far is kept. A
      // continuation line is not tested for "#", so it is taken as text even when it starts with
      // one.
      if (!more || !NextLine(in, number, rest) || rest.empty()) break;
    }
    Store(entries, entry);
  }
  return true;
}

// The pointer refers into `entries` and holds only until that vector is changed or destroyed.
const FileEntry* FindEntry(const std::vector<FileEntry>& entries,
                           const std::string& key) {
  for (const FileEntry& e : entries) {
    if (::strcasecmp(e.key.c_str(), key.c_str()) == 0) return &e;
  }
  return nullptr;
}

}  // namespace ryxtool
