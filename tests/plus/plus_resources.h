// SPDX-License-Identifier: Apache-2.0
// The resource tree of the companion library's in-process tests, made the
// current bundle catalogue once per process with the public
// CRyXlate::SetResourceDirectory.
//
// Bundles of "App": small plural fixtures per language (see the .cpp).
// Bundles of "Viewer": the real pdf.js viewer files of tests/data/pdfjs,
// en-US also as the default bundle.
#ifndef RYXLATE_TESTS_PLUS_PLUS_RESOURCES_H_
#define RYXLATE_TESTS_PLUS_PLUS_RESOURCES_H_

#include <string>

#include "RyXlateRef.h"

namespace ryx::test {

// Builds the tree and makes it current on the first call; the tree stays
// until the process ends. Returns its resource directory.
const std::string& UsePlusResources();

// A bundle translator of the tree: CRyXlate::GetBundle after
// UsePlusResources.
XlateRef PlusBundle(const char* application, const char* locale);

// A key longer than any stack buffer; App_en has its [one] and [other]
// forms ("long one", "long other").
std::string LongPluralKey();

// The text of a pdf.js file's line `key=...`, read from tests/data/pdfjs.
std::string PdfjsText(const std::string& locale, const std::string& key);

}  // namespace ryx::test

#endif  // RYXLATE_TESTS_PLUS_PLUS_RESOURCES_H_
