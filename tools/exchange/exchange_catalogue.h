// SPDX-License-Identifier: Apache-2.0
// The texts of one application and locale as they travel to and from a
// translator's tool (a PO or an XLIFF file): the reference text and the
// translation of every key, with where each is written.
#ifndef RYXLATE_TOOLS_EXCHANGE_CATALOGUE_H_
#define RYXLATE_TOOLS_EXCHANGE_CATALOGUE_H_

#include <string>
#include <vector>

namespace ryxtool {

// A place a text is written: a file below the resource directory and a line.
struct TextPlace {
  std::string file;
  unsigned long line = 0;
};

// One key, or one button of a dictionary. All texts are UTF-8.
struct ExchangeUnit {
  std::string key;          // the key, or the button's name
  bool button = false;      // a dictionary "Button"/"Label" entry
  std::string source;       // the reference text
  std::string target;       // the translation; "" when there is none
  bool translated = false;  // false: the key has no translation (yet)
  // A translation made for another reference text, `previousSource`: a PO
  // file marks it fuzzy with "#| msgid", an XLIFF file needs-review.
  bool fuzzy = false;
  std::string previousSource;
  std::vector<TextPlace> places;          // reference first, then translation
  std::vector<std::string> placeholders;  // of the reference text, for display
  // Read from a file: false when the file does not name the key (a PO
  // message without msgctxt; `key` is then empty) or may not (an XLIFF unit
  // with an id and no resname); import then finds it from the places (a
  // file and line, or a key name with line 0) or the reference text.
  bool keyKnown = true;
  unsigned long line = 0;  // of the unit in the file read; 0 when not known
};

// How a button travels in a PO file's msgctxt and an XLIFF trans-unit id, so
// that it never meets a key of the same name: "[button] NAME".
inline constexpr char kButtonContextPrefix[] = "[button] ";

struct ExchangeCatalogue {
  std::string application;
  std::string sourceLocale;  // the reference's locale ("" for a default bundle)
  std::string targetLocale;  // "" in a template
  // Who a PO header names: the last translator ("NAME <EMAIL>") and where
  // to report errors in the reference texts; "" when nobody is known.
  std::string lastTranslator;
  std::string bugsTo;
  std::vector<ExchangeUnit> units;
};

// Whether every text of `catalogue` (names, keys, texts, places) is UTF-8
// as PO and XLIFF files and their tools need it (IsUnicodeUtf8): a tree's
// ".properties" file may hold sequences of five or six bytes, which neither
// carries. False with a message naming the key in `error` otherwise. Throws
// only std::bad_alloc.
bool CatalogueIsUnicode(const ExchangeCatalogue& catalogue, std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_EXCHANGE_CATALOGUE_H_
