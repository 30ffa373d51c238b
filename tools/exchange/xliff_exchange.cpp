// SPDX-License-Identifier: Apache-2.0
#include "exchange/xliff_exchange.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "exchange/atomic_file.h"
#include "exchange/text_encoding.h"

namespace ryxtool {

namespace {

constexpr char kNamespace[] = "urn:oasis:names:tc:xliff:document:1.2";

// XML 1.0 allows no C0 control character but tab, line feed and carriage
// return, not even as a character reference.
bool XmlCanCarry(const std::string& text, std::string& error,
                 const std::string& key) {
  for (unsigned char c : text) {
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", c);
      error = "the text of key \"" + key + "\" holds the control character " +
              code + ", which XLIFF cannot carry; export it as PO instead";
      return false;
    }
  }
  return true;
}

std::string NoteText(const ExchangeUnit& unit) {
  std::string note;
  if (!unit.placeholders.empty()) {
    note = "placeholders:";
    for (const std::string& p : unit.placeholders) note += " " + p;
  }
  for (const TextPlace& place : unit.places) {
    if (!note.empty()) note += "\n";
    note += place.file + ":" + std::to_string(place.line);
  }
  if (unit.translated && unit.fuzzy) {
    if (!note.empty()) note += "\n";
    note += "translated from the former source: " + unit.previousSource;
  }
  return note;
}

// The line of a byte offset, for messages.
unsigned long LineOf(const std::string& bytes, std::ptrdiff_t offset) {
  unsigned long line = 1;
  for (std::ptrdiff_t i = 0;
       i < offset && i < static_cast<std::ptrdiff_t>(bytes.size()); ++i) {
    if (bytes[static_cast<std::size_t>(i)] == '\n') ++line;
  }
  return line;
}

// Lines of offsets that only grow, counted once over the file.
class LineCounter {
 public:
  explicit LineCounter(const std::string& bytes) : m_Bytes(bytes) {}
  unsigned long At(std::ptrdiff_t offset) {
    const std::size_t end =
        std::min(m_Bytes.size(), static_cast<std::size_t>(offset));
    for (; m_Offset < end; ++m_Offset) {
      if (m_Bytes[m_Offset] == '\n') ++m_Line;
    }
    return m_Line;
  }

 private:
  const std::string& m_Bytes;
  std::size_t m_Offset = 0;
  unsigned long m_Line = 1;
};

bool TranslatedState(const char* state) {
  return std::strcmp(state, "translated") == 0 ||
         std::strcmp(state, "final") == 0 ||
         std::strcmp(state, "signed-off") == 0;
}

// States that say the target holds no translation to take, whatever its
// text (tools copy the source into it): "new", and the "needs-" states, which
// ask for a translation or a review of it as a fuzzy PO entry does.
bool UntranslatedState(const char* state) {
  return std::strcmp(state, "new") == 0 ||
         std::strncmp(state, "needs-", 6) == 0;
}

bool Named(const pugi::xml_node& node, const char* name) {
  return std::strcmp(node.name(), name) == 0;
}

// The text of an inline element's content where its meaning is plain:
// <g> and <mrk> wrap text, <ph>, <bpt>, <ept> and <it> hold the native code
// they stand for; comments and processing instructions are left out, the
// text around them kept. Anything else (<x>, <bx>, <ex> have no native code;
// <sub> is a text of its own) cannot be carried: false with `refused` naming
// the element.
bool FlattenContent(const pugi::xml_node& parent, std::string& text,
                    std::string& refused) {
  // Walked without recursion: tools nest <g> as deep as a file goes.
  struct Level {
    pugi::xml_node next;  // the next child to visit
    bool inCode;          // within a <ph>, <bpt>, <ept> or <it>
  };
  std::vector<Level> levels{{parent.first_child(), false}};
  while (!levels.empty()) {
    const pugi::xml_node n = levels.back().next;
    if (!n) {
      levels.pop_back();
      continue;
    }
    const bool inCode = levels.back().inCode;
    levels.back().next = n.next_sibling();
    switch (n.type()) {
      case pugi::node_pcdata:
      case pugi::node_cdata:
        text += n.value();
        break;
      case pugi::node_element: {
        const bool code = Named(n, "ph") || Named(n, "bpt") ||
                          Named(n, "ept") || Named(n, "it");
        const bool wrapper = Named(n, "g") || Named(n, "mrk");
        if ((!code && !wrapper) || (inCode && !code)) {
          refused = std::string("<") + n.name() + ">";
          return false;
        }
        levels.push_back({n.first_child(), inCode || code});
        break;
      }
      default:  // comment, processing instruction
        break;
    }
  }
  return true;
}

// The <trans-unit> elements below `parent` in document order, those that
// tools group (<group>, nested as deep as they like) included.
std::vector<pugi::xml_node> TransUnits(const pugi::xml_node& parent) {
  std::vector<pugi::xml_node> units;
  std::vector<pugi::xml_node> pending;  // the next sibling to visit, per level
  pending.push_back(parent.first_child());
  while (!pending.empty()) {
    const pugi::xml_node n = pending.back();
    if (!n) {
      pending.pop_back();
      continue;
    }
    pending.back() = n.next_sibling();
    if (Named(n, "trans-unit")) units.push_back(n);
    if (Named(n, "group")) pending.push_back(n.first_child());
  }
  return units;
}

// The places of a unit's location context groups, as PO-to-XLIFF
// converters write a PO file's "#:" lines.
std::vector<TextPlace> Locations(const pugi::xml_node& unit) {
  std::vector<TextPlace> places;
  for (pugi::xml_node group = unit.child("context-group"); group;
       group = group.next_sibling("context-group")) {
    if (std::strcmp(group.attribute("purpose").value(), "location") != 0)
      continue;
    TextPlace place;
    for (pugi::xml_node c = group.child("context"); c;
         c = c.next_sibling("context")) {
      const char* type = c.attribute("context-type").value();
      if (std::strcmp(type, "sourcefile") == 0) place.file = c.text().get();
      if (std::strcmp(type, "linenumber") == 0)
        place.line = std::strtoul(c.text().get(), nullptr, 10);
    }
    if (!place.file.empty()) places.push_back(std::move(place));
  }
  return places;
}

// The application and the locale a PO header names, where the file itself
// names none.
void HeaderFields(const std::string& header, ExchangeCatalogue& catalogue) {
  std::istringstream lines(header);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    const std::string value = line.substr(colon + 2);
    if (name == "Project-Id-Version" && value != "PACKAGE VERSION")
      catalogue.application = value;
    if (name == "Language" && catalogue.targetLocale.empty()) {
      // gettext writes "fr_CA", XLIFF "fr-CA".
      catalogue.targetLocale = value;
      for (char& c : catalogue.targetLocale) {
        if (c == '_') c = '-';
      }
    }
  }
}

}  // namespace

bool WriteXliffFile(const std::string& path, const ExchangeCatalogue& catalogue,
                    std::string& error) {
  if (!CatalogueIsUnicode(catalogue, error)) return false;
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node xliff = doc.append_child("xliff");
  xliff.append_attribute("version") = "1.2";
  xliff.append_attribute("xmlns") = kNamespace;
  pugi::xml_node file = xliff.append_child("file");
  file.append_attribute("source-language") = catalogue.sourceLocale.c_str();
  file.append_attribute("target-language") = catalogue.targetLocale.c_str();
  file.append_attribute("datatype") = "plaintext";
  file.append_attribute("original") = catalogue.application.c_str();
  pugi::xml_node tool = file.append_child("header").append_child("tool");
  tool.append_attribute("tool-id") = "ryxlate";
  tool.append_attribute("tool-name") = "ryxlate";
  pugi::xml_node body = file.append_child("body");
  for (const ExchangeUnit& unit : catalogue.units) {
    if (!XmlCanCarry(unit.key, error, unit.key) ||
        !XmlCanCarry(unit.source, error, unit.key) ||
        !XmlCanCarry(unit.target, error, unit.key) ||
        !XmlCanCarry(unit.previousSource, error, unit.key)) {
      return false;
    }
    pugi::xml_node tu = body.append_child("trans-unit");
    const std::string id =
        unit.button ? std::string(kButtonContextPrefix) + unit.key : unit.key;
    tu.append_attribute("id") = id.c_str();
    tu.append_attribute("resname") = unit.key.c_str();
    if (unit.button) tu.append_attribute("restype") = "button";
    if (unit.translated && !unit.fuzzy) tu.append_attribute("approved") = "yes";
    tu.append_attribute("xml:space") = "preserve";
    tu.append_child("source").text() = unit.source.c_str();
    pugi::xml_node target = tu.append_child("target");
    target.append_attribute("state") = !unit.translated ? "needs-translation"
                                       : unit.fuzzy ? "needs-review-translation"
                                                    : "translated";
    if (unit.translated) target.text() = unit.target.c_str();
    const std::string note = NoteText(unit);
    if (!note.empty()) {
      pugi::xml_node n = tu.append_child("note");
      n.append_attribute("from") = "ryxlate";
      n.text() = note.c_str();
    }
  }
  // A carriage return written as it is would come back as a line feed
  // (XML normalises line ends): it is written as a character reference.
  // pugixml leaves it raw in text (in attributes it writes the reference),
  // and writes none of its own.
  std::ostringstream saved;
  doc.save(saved, "  ", pugi::format_indent, pugi::encoding_utf8);
  std::string text;
  for (const char c : saved.str()) {
    if (c == '\r') {
      text += "&#13;";
    } else {
      text += c;
    }
  }
  return WriteOutput(path, text, error);
}

bool ReadXliffFile(const std::string& path, ExchangeCatalogue& catalogue,
                   std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the file";
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  const std::string bytes = content.str();
  pugi::xml_document doc;
  // parse_ws_pcdata keeps a text of white space alone.
  const pugi::xml_parse_result parsed = doc.load_buffer(
      bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata,
      pugi::encoding_auto);
  if (!parsed) {
    error = path + ":" + std::to_string(LineOf(bytes, parsed.offset)) +
            ": not well-formed XML: " + parsed.description();
    return false;
  }
  const pugi::xml_node xliff = doc.child("xliff");
  const char* version = xliff.attribute("version").value();
  if (!xliff ||
      (std::strcmp(version, "1.2") != 0 && std::strcmp(version, "1.1") != 0)) {
    error = path +
            ": not an XLIFF 1.1 or 1.2 document (no <xliff version=\"1.2\">)";
    return false;
  }
  const pugi::xml_node file = xliff.child("file");
  if (!file || file.next_sibling("file")) {
    error = path + ": an XLIFF file here holds exactly one <file> element";
    return false;
  }
  catalogue.application = file.attribute("original").value();
  catalogue.sourceLocale = file.attribute("source-language").value();
  catalogue.targetLocale = file.attribute("target-language").value();
  catalogue.units.clear();
  LineCounter lines(bytes);
  for (const pugi::xml_node tu : TransUnits(file.child("body"))) {
    const unsigned long line = lines.At(tu.offset_debug());
    const pugi::xml_attribute resname = tu.attribute("resname");
    const pugi::xml_attribute id = tu.attribute("id");
    if (!resname && !id) {
      error = path + ":" + std::to_string(line) + ": a <trans-unit> without id";
      return false;
    }
    const pugi::xml_node source = tu.child("source");
    if (!source) {
      error = path + ":" + std::to_string(line) + ": the <trans-unit> \"" +
              std::string(id.value()) + "\" has no <source>";
      return false;
    }
    const char* restype = tu.attribute("restype").value();
    if (std::strcmp(restype, "x-gettext-domain-header") == 0) {
      // A PO file's header, as PO-to-XLIFF converters carry it; their
      // "original" names the PO file, not the application.
      catalogue.application.clear();
      HeaderFields(source.text().get(), catalogue);
      continue;
    }
    ExchangeUnit unit;
    unit.line = line;
    unit.button = std::strcmp(restype, "button") == 0;
    unit.key = resname ? resname.value() : id.value();
    unit.keyKnown = static_cast<bool>(resname);
    unit.places = Locations(tu);
    const std::string prefix = kButtonContextPrefix;
    if (unit.button && !resname &&
        unit.key.compare(0, prefix.size(), prefix) == 0) {
      unit.key.erase(0, prefix.size());
    }
    std::string refused;
    const auto unreadable = [&](const char* what) {
      error = path + ":" + std::to_string(line) + ": the " + what + " of \"" +
              unit.key + "\" holds " + refused +
              ", which cannot be carried as text; nothing is imported";
      return false;
    };
    // pugixml passes the bytes of a UTF-8 document on unchecked.
    const auto notUtf8 = [&](const char* what) {
      error = path + ":" + std::to_string(line) + ": the " + what + " of \"" +
              unit.key + "\" is not UTF-8";
      return false;
    };
    if (!IsUnicodeUtf8(unit.key)) return notUtf8("key");
    if (!FlattenContent(source, unit.source, refused))
      return unreadable("<source>");
    if (!IsUnicodeUtf8(unit.source)) return notUtf8("<source>");
    const pugi::xml_node target = tu.child("target");
    if (target) {
      if (!FlattenContent(target, unit.target, refused))
        return unreadable("<target>");
      if (!IsUnicodeUtf8(unit.target)) return notUtf8("<target>");
      // approved="yes" or a final state takes the target as it is, even
      // empty; otherwise its text, unless a state or approved="no" says it
      // is a draft.
      const char* state = target.attribute("state").value();
      const char* approved = tu.attribute("approved").value();
      unit.translated = std::strcmp(approved, "yes") == 0 ||
                        TranslatedState(state) ||
                        (!unit.target.empty() && !UntranslatedState(state) &&
                         std::strcmp(approved, "no") != 0);
    }
    catalogue.units.push_back(std::move(unit));
  }
  return true;
}

}  // namespace ryxtool
