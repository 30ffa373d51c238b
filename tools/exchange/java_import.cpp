// SPDX-License-Identifier: Apache-2.0
#include "exchange/java_import.h"

#include <cstdio>
#include <map>

#include "exchange/properties_writing.h"
#include "exchange/text_encoding.h"
#include "rules/ascii_case.h"

namespace ryxtool {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The range covers high and low halves alike; the reader has already joined adjacent pairs, so a
// half met here has no partner.
bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The first lone surrogate of `text` as "U+D800", or "".
std::string FirstSurrogate(const std::u32string& text) {
  for (char32_t c : text) {
    if (IsSurrogate(c)) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      return name;
    }
  }
  return "";
}

// UTF-8 of a decoded text. Decoding gives scalar values only, escapes give
// at most U+FFFF and their lone surrogates are replaced before this, so the
// encoding cannot fail.
std::string Utf8(const std::u32string& text) {
  std::string out;
  EncodeUtf8(text, out);
  return out;
}

// What is written, in order: an entry, a comment or a blank line.
struct Piece {
  JavaItem::Kind kind;
  std::string key;
  std::string text;  // value or comment
};

// Gathers pieces first and renders them only in Text(), because a repeated key may still change
// the value of a piece added earlier.
class Converter {
 public:
  Converter(const std::string& file, std::vector<Finding>& findings)
      : m_File(file), m_Findings(findings) {}

  void Add(const JavaItem& item) {
    switch (item.kind) {
      case JavaItem::Kind::kBlank:
        m_Pieces.push_back({item.kind, "", ""});
        return;
      case JavaItem::Kind::kComment:
        m_Pieces.push_back({item.kind, "", Utf8(item.comment)});
        return;
      case JavaItem::Kind::kEntry:
        AddEntry(item);
        return;
    }
  }

  std::string Text() const {
    std::string out;
    for (const Piece& piece : m_Pieces) {
      switch (piece.kind) {
        case JavaItem::Kind::kBlank:
          out += '\n';
          break;
        case JavaItem::Kind::kComment:
          AppendComment(out, piece.text);
          break;
        case JavaItem::Kind::kEntry:
          AppendEntry(out, piece.key, piece.text);
          break;
      }
    }
    return out;
  }

 private:
  // Where a folded key was first kept. An index is stored rather than a pointer, since the vector
  // may move its pieces as it grows; pieces are only appended, so the index stays right.
  struct Seen {
    std::size_t piece;
    unsigned long line;
  };

  void Warn(const JavaItem& item, const char* code, const std::string& message,
            const std::string& key) {
    Finding finding;
    finding.file = m_File;
    finding.line = item.line;
    finding.severity = Severity::kWarning;
    finding.code = code;
    finding.message = message;
    finding.key = key;
    m_Findings.push_back(std::move(finding));
  }

  // Checks the key before the value, so an entry dropped for an unusable key gives one warning and
  // never reaches m_Seen: a later key is not compared with it. Value warnings come before the
  // duplicate check, so they are given even when the entry is then dropped for a case clash.
  void AddEntry(const JavaItem& item) {
    const std::string surrogateInKey = FirstSurrogate(item.key);
    if (!surrogateInKey.empty()) {
      // The warning has to be encoded as UTF-8 too, so the halves are replaced in a copy made just
      // for the message.
      std::u32string shown = item.key;
      for (char32_t& c : shown) {
        if (IsSurrogate(c)) c = kReplacement;
      }
      Warn(item, "lone-surrogate",
           "the key '" + Utf8(shown) + "' holds the lone surrogate " +
               surrogateInKey +
               ", which UTF-8 cannot hold; the entry is left out",
           Utf8(shown));
      return;
    }
    const std::string key = Utf8(item.key);
    const std::string reason = KeyUnwritableReason(key);
    if (!reason.empty()) {
      Warn(item, "key-not-writable",
           "the key '" + key + "' cannot be written in this format: " + reason +
               "; the entry is left out",
           key);
      return;
    }

    std::u32string value = item.value;
    const std::string surrogateInValue = FirstSurrogate(value);
    if (!surrogateInValue.empty()) {
      for (char32_t& c : value) {
        if (IsSurrogate(c)) c = kReplacement;
      }
      Warn(item, "lone-surrogate",
           "the value of '" + key + "' holds the lone surrogate " +
               surrogateInValue +
               ", which UTF-8 cannot hold; it is written as U+FFFD",
           key);
    }
    // A value of a, U+0000, b becomes a. A NUL at the start leaves an empty value, and the entry
    // is still kept.
    const std::size_t nul = value.find(U'\0');
    if (nul != std::u32string::npos) {
      value.resize(nul);
      Warn(item, "value-holds-nul",
           "the value of '" + key +
               "' holds U+0000; it is cut there, as hosts would see it",
           key);
    }

    const std::string folded = Folded(key);
    const auto seen = m_Seen.find(folded);
    if (seen == m_Seen.end()) {
      // The size before push_back is the index the new piece is about to get, so these two steps
      // must keep their order.
      m_Seen.emplace(folded, Seen{m_Pieces.size(), item.line});
      m_Pieces.push_back({JavaItem::Kind::kEntry, key, Utf8(value)});
      return;
    }
    Piece& earlier = m_Pieces[seen->second.piece];
    // With Open=1, open=2, Open=3 the second entry clashes and is dropped, while the third finds
    // the first piece and sets it to 3. The line kept in m_Seen stays that of the first entry.
    if (earlier.key == key) {  // the same key again: its last value wins
      earlier.text = Utf8(value);
      return;
    }
    Warn(item, "key-case-clash",
         "the key '" + key + "' differs only in letter case from '" +
             earlier.key + "' (line " + std::to_string(seen->second.line) +
             "), and keys of this format ignore case; the entry is left out",
         key);
  }

  static std::string Folded(const std::string& key) {
    std::string folded = key;
    // The inner cast keeps bytes from 0x80 up from turning negative where char is signed.
    for (char& c : folded)
      c = static_cast<char>(ryx::AsciiLower(static_cast<unsigned char>(c)));
    return folded;
  }

  // The name and the findings are held by reference, so both must outlive the converter.
  const std::string& m_File;
  std::vector<Finding>& m_Findings;
  std::vector<Piece> m_Pieces;
  std::map<std::string, Seen> m_Seen;
};

}  // namespace

std::string ConvertJavaItems(const std::vector<JavaItem>& items,
                             const std::string& file,
                             std::vector<Finding>& findings) {
  Converter converter(file, findings);
  for (const JavaItem& item : items) converter.Add(item);
  return converter.Text();
}

}  // namespace ryxtool
