// SPDX-License-Identifier: Apache-2.0
// The status page of a tree: one self-contained HTML file (inline CSS, no
// script, nothing fetched) with, per application and locale, a progress
// bar, the counts, the missing and stale keys and the gate's findings.
#ifndef RYXLATE_TOOLS_GATE_STATUS_PAGE_H_
#define RYXLATE_TOOLS_GATE_STATUS_PAGE_H_

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "gate/findings.h"

namespace ryxtool {

// The gate's findings of one code.
struct CodeCount {
  Severity severity = Severity::kWarning;
  std::size_t count = 0;
};

struct PageLocale {
  std::string locale;  // "" for the default bundle
  bool dictionary = false;
  std::vector<std::string> files;
  std::size_t referenceKeys = 0, translated = 0, empty = 0, same = 0;
  double percent = 0;                // as stats prints it
  std::vector<std::string> missing;  // keys of the reference it lacks
  std::vector<std::string> stale;    // its keys the reference does not have
  std::map<std::string, CodeCount> findings;  // in its files, by code
};

struct PageApplication {
  std::string application;
  std::string reference;  // the reference locale, "" for the default bundle
  std::vector<std::string> referenceFiles;
  std::size_t referenceKeys = 0;
  std::vector<PageLocale> locales;
  std::map<std::string, CodeCount> findings;  // all of the application's
};

// The page for `applications` of the tree `resources`, made at `made` (shown
// in UTC). Texts are escaped for HTML, control characters shown as escapes
// and bytes that are not UTF-8 as U+FFFD. A bar's filled part is the
// percent of the row; its colour says whether it is complete (100), nearly
// (90 or more) or not. Throws only std::bad_alloc.
std::string StatusPage(const std::vector<PageApplication>& applications,
                       const std::string& resources, std::time_t made);

}  // namespace ryxtool

#endif  // RYXLATE_TOOLS_GATE_STATUS_PAGE_H_
