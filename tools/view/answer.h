// SPDX-License-Identifier: Apache-2.0
// What served a lookup: the library's translator, set beside the documented
// rules that explain how it was chosen.
#ifndef RYXLATE_TOOLS_ANSWER_H_
#define RYXLATE_TOOLS_ANSWER_H_

#include <string>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "view/lookup.h"

namespace ryxtool {

// Where the library of this process takes its files from.
struct Setup {
  bool haveResources = false;
  std::string resourceDir;         // the bundle catalogue's directory
  std::string resourceHow;         // how it was found, in words
  std::vector<std::string> tried;  // candidates tested by the search
  std::string dictionaryBase;      // ends in "/"
  std::string dictionaryHow;
};

// `resourcesGiven`: the library's catalogue was pointed at `resourcesDir`
// (the child of --resources); else its own search found its directory.
// `resourcesHow`: how the parent's search found `resourcesDir`, in words, for
// a child that serves a found directory ("": it was given).
Setup DescribeSetup(bool resourcesGiven, const std::string& resourcesDir,
                    const std::string& resourcesHow = "");

// The answer to one request (APP, LOCALE), as CRyXlate::GetBundle gives it.
struct Answer {
  // From the library.
  bool isBundle = false;  // the translator is a bundle translator
  std::string iso, country, application;

  // Bundle side.
  std::vector<BundleEntry> bundleEntries;  // APP's bundles, as scanned
  BundleResolution resolution;             // the documented fallback
  std::string bundleFile;  // the file the translator was built from, or ""
  std::string bundleNote;  // set when the rules and the library disagree

  // Dictionary side.
  std::string language, requestedCountry;      // as the request names them
  std::vector<DictionaryFile> requestedFiles;  // the four (or two) tried
  bool englishFallback = false;
  std::vector<DictionaryFile> readFiles;  // the files of the translator
};

// Describes the translator `t` that GetBundle(app, locale) returned.
Answer DescribeAnswer(const Setup& setup, const std::string& app,
                      const std::string& locale, CRyXlate* t);

// A request put to the library itself, and what served it.
struct LookedUp {
  ryx::XlateRef translator;  // null when the library gave none
  Setup setup;               // the rest is set only with a translator
  Answer answer;
};

// Asks CRyXlate::GetBundle(app, locale) and describes its translator (see
// DescribeSetup for the other arguments). May throw std::bad_alloc.
LookedUp LookUp(const std::string& app, const std::string& locale,
                bool resourcesGiven, const std::string& resourcesDir,
                const std::string& resourcesHow = "");

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_ANSWER_H_
