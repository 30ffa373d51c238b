// SPDX-License-Identifier: Apache-2.0
#include "exchange/exchange_catalogue.h"

#include "exchange/text_encoding.h"

namespace ryxtool {

// Checks the catalogue's names first, then the texts and place files of each unit, and stops at
// the first that fails, so `error` describes one problem even when there are more.
bool CatalogueIsUnicode(const ExchangeCatalogue& catalogue,
                        std::string& error) {
  for (const std::string* name :
       {&catalogue.application, &catalogue.sourceLocale,
        &catalogue.targetLocale, &catalogue.lastTranslator,
        &catalogue.bugsTo}) {
    if (!IsUnicodeUtf8(*name)) {
      error = "the name \"" + *name + "\" is not UTF-8";
      return false;
    }
  }
  for (const ExchangeUnit& unit : catalogue.units) {
    bool ok = IsUnicodeUtf8(unit.key) && IsUnicodeUtf8(unit.source) &&
              IsUnicodeUtf8(unit.target) && IsUnicodeUtf8(unit.previousSource);
    for (const TextPlace& place : unit.places)
      ok = ok && IsUnicodeUtf8(place.file);
    if (!ok) {
      // The places lead the user to the text even when the key itself is what is not valid. Two
      // places give " (a.properties:3, b.properties:7)", and a unit without any adds nothing, not
      // even brackets.
      std::string places;
      for (const TextPlace& place : unit.places) {
        places += (places.empty() ? " (" : ", ") + place.file + ":" +
                  std::to_string(place.line);
      }
      if (!places.empty()) places += ")";
      error = "a text of key \"" + unit.key + "\"" + places +
              ", or the name of its file, is not UTF-8 as PO and XLIFF files "
              "have it: it holds a sequence of five or six bytes, or an "
              "encoded surrogate";
      return false;
    }
  }
  return true;
}

}  // namespace ryxtool
