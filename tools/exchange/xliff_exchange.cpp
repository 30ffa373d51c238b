// SPDX-License-Identifier: Apache-2.0
#include "exchange/xliff_exchange.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <pugixml.hpp>
#include <sstream>

#include "exchange/atomic_file.h"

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

bool TranslatedState(const char* state) {
  return std::strcmp(state, "translated") == 0 ||
         std::strcmp(state, "final") == 0 ||
         std::strcmp(state, "signed-off") == 0;
}

}  // namespace

bool WriteXliffFile(const std::string& path, const ExchangeCatalogue& catalogue,
                    std::string& error) {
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
        !XmlCanCarry(unit.target, error, unit.key)) {
      return false;
    }
    pugi::xml_node tu = body.append_child("trans-unit");
    const std::string id =
        unit.button ? std::string(kButtonContextPrefix) + unit.key : unit.key;
    tu.append_attribute("id") = id.c_str();
    tu.append_attribute("resname") = unit.key.c_str();
    if (unit.button) tu.append_attribute("restype") = "button";
    tu.append_attribute("xml:space") = "preserve";
    tu.append_child("source").text() = unit.source.c_str();
    pugi::xml_node target = tu.append_child("target");
    target.append_attribute("state") =
        unit.translated ? "translated" : "needs-translation";
    if (unit.translated) target.text() = unit.target.c_str();
    const std::string note = NoteText(unit);
    if (!note.empty()) {
      pugi::xml_node n = tu.append_child("note");
      n.append_attribute("from") = "ryxlate";
      n.text() = note.c_str();
    }
  }
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return WriteOutput(path, out.str(), error);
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
  if (!xliff || std::strcmp(xliff.attribute("version").value(), "1.2") != 0) {
    error = path + ": not an XLIFF 1.2 document (no <xliff version=\"1.2\">)";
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
  const pugi::xml_node body = file.child("body");
  for (pugi::xml_node tu = body.child("trans-unit"); tu;
       tu = tu.next_sibling("trans-unit")) {
    const unsigned long line = LineOf(bytes, tu.offset_debug());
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
    ExchangeUnit unit;
    unit.button = std::strcmp(tu.attribute("restype").value(), "button") == 0;
    unit.key = resname ? resname.value() : id.value();
    const std::string prefix = kButtonContextPrefix;
    if (unit.button && !resname &&
        unit.key.compare(0, prefix.size(), prefix) == 0) {
      unit.key.erase(0, prefix.size());
    }
    unit.source = source.text().get();
    const pugi::xml_node target = tu.child("target");
    if (target) {
      if (target.first_child() &&
          target.first_child().type() == pugi::node_element) {
        error = path + ":" + std::to_string(line) + ": the <target> of \"" +
                unit.key + "\" holds markup; only plain text is read";
        return false;
      }
      unit.target = target.text().get();
      unit.translated = !unit.target.empty() ||
                        TranslatedState(target.attribute("state").value());
    }
    catalogue.units.push_back(std::move(unit));
  }
  return true;
}

}  // namespace ryxtool
