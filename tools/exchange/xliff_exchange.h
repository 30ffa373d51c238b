// SPDX-License-Identifier: Apache-2.0
// Writing and reading the texts of one locale as an XLIFF 1.2 file, through
// pugixml.
//
// One <file> (source-language, target-language, datatype "plaintext",
// original the application) holds one <trans-unit id="KEY" resname="KEY">
// per key with its <source> and a <target> whose state is "translated" or
// "needs-translation"; a <note> lists the placeholders and the places. A
// button has the id "[button] NAME", its name as resname and the restype
// "button".
#ifndef RYXLATE_TOOLS_XLIFF_EXCHANGE_H_
#define RYXLATE_TOOLS_XLIFF_EXCHANGE_H_

#include <string>

#include "exchange/exchange_catalogue.h"

namespace ryxtool {

// Writes `catalogue` to `path` ("-" for standard output). False with a
// message in `error` when a text holds a character XML cannot carry (a
// control character other than tab, line feed and carriage return) or is
// not UTF-8 as CatalogueIsUnicode has it, nothing being written then; or
// when the file cannot be written.
bool WriteXliffFile(const std::string& path, const ExchangeCatalogue& catalogue,
                    std::string& error);

// Reads the XLIFF file at `path` into `catalogue`, every <trans-unit> of the
// <body> in document order, those within <group> elements (at any depth)
// included. A unit is translated when
// its <target> has text, or is empty with the state "translated", "final"
// or "signed-off". False with a message naming the file (and the line) when
// it cannot be read, is not well-formed, is no XLIFF 1.2 document with one
// <file>, or a unit lacks its key or its <source>.
bool ReadXliffFile(const std::string& path, ExchangeCatalogue& catalogue,
                   std::string& error);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_XLIFF_EXCHANGE_H_
