// SPDX-License-Identifier: Apache-2.0
// Writing and reading the texts of one locale as a gettext PO file, through
// gettext's own library (libgettextpo).
//
// A unit is one message: msgctxt the key, msgid the reference text, msgstr
// the translation ("" when there is none), "#:" the places, "#." the
// placeholders; a button's msgctxt is "[button] NAME". The header names the
// application (Project-Id-Version) and the locale (Language).
#ifndef RYXLATE_TOOLS_PO_EXCHANGE_H_
#define RYXLATE_TOOLS_PO_EXCHANGE_H_

#include <string>

#include "exchange/exchange_catalogue.h"

namespace ryxtool {

// A locale as a PO header's Language names it: with "_" for "-" ("fr_CA"),
// gettext's spelling. Lossy: "fil-PH" and "fil_PH" share "fil_PH".
std::string PoLanguage(const std::string& locale);

// Writes `catalogue` to `path` ("-" for standard output); a template (POT)
// when `asTemplate`, with every msgstr empty and no Language. False with a
// message in `error` when a text is not UTF-8 as CatalogueIsUnicode has it
// (nothing is written then) or the file cannot be written. Not thread-safe:
// the library reports through process-wide handlers.
bool WritePoFile(const std::string& path, const ExchangeCatalogue& catalogue,
                 bool asTemplate, std::string& error);

// Reads the PO file at `path` into `catalogue`: the header's application and
// locale, and one unit per message that has a key. A message is translated
// when its msgstr is not empty and it is neither fuzzy nor obsolete. False
// with a message naming the file (and the line where gettext tells it) when
// the file cannot be read or is not a valid PO file, or a message lacks its
// key or has plural forms. Not thread-safe, as above.
bool ReadPoFile(const std::string& path, ExchangeCatalogue& catalogue,
                std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_PO_EXCHANGE_H_
