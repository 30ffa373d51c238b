// SPDX-License-Identifier: Apache-2.0
// ryxlate stats: how complete each locale of an application is, compared
// with its reference locale, each locale read as a host sees it
// (locale_view.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "exchange/atomic_file.h"
#include "gate/status_page.h"
#include "gate/tree_check.h"
#include "rules/ascii_case.h"
#include "system/process.h"
#include "view/file_contents.h"
#include "view/locale_view.h"
#include "view/lookup.h"

namespace ryxtool {

namespace {

// The width of the bar of a row, in characters.
constexpr int kBarWidth = 20;

// One row of the report, filled by Count. Each reference key that applies to the locale lands in
// exactly one of translated, empty and missing, so these three add up to referenceKeys. `same` is
// a part of translated, and `extra` lies outside the sum.
struct LocaleStats {
  std::string locale;
  LocaleKind kind = LocaleKind::kBundle;
  std::vector<std::string> files;
  std::size_t referenceKeys = 0;
  std::size_t translated = 0;  // present with a text that is not empty
  std::size_t empty = 0;
  std::size_t same = 0;  // translated, with the reference's very text
  // Keys in the order of the reference; `extra` below follows the order of the locale's own
  // entries.
  std::vector<std::string> missing;
  std::vector<std::string> extra;

  // The percent translated, cut (not rounded) to one decimal, so that 99.96
  // never shows as 100.
  double Percent() const {
    // A reference without keys leaves nothing to translate; this also avoids a division by zero.
    if (referenceKeys == 0) return 100.0;
    // The integer division does the cutting: 2999 of 3000 gives 2999000 / 3000 = 999, shown as
    // 99.9.
    return static_cast<double>(translated * 1000 / referenceKeys) / 10.0;
  }
  // Compares the exact counts, not the cut percentage. With 2 of 3 keys and a minimum of 66.65,
  // 200 < 199.95 is false, so the locale passes although Percent() gives 66.6. With no reference
  // keys both sides are 0 and the locale is never below.
  bool Below(double minimum) const {
    return static_cast<double>(translated) * 100.0 <
           minimum * static_cast<double>(referenceKeys);
  }
};

// The counts of `view` against `reference`. A plural form of the reference
// whose category the locale's rules do not use is no key of the locale, and
// a form of a plural message of the reference is no extra key.
LocaleStats Count(const LocaleView& reference, const LocaleView& view) {
  // Built from the reference alone; it serves both passes, to drop forms the locale does not need
  // and to recognise forms that are not extra.
  const PluralForms plurals(reference);
  LocaleStats s;
  s.locale = view.locale;
  s.kind = view.kind;
  s.files = view.files;
  // A translation is mostly in the reference's order: each key is looked
  // for at its own position first.
  for (std::size_t i = 0; i < reference.entries.size(); ++i) {
    const ServedEntry& r = reference.entries[i];
    // Skipped before the key is counted, so referenceKeys can differ between locales and be
    // smaller than the number of reference entries.
    if (plurals.NotNeeded(r.key, view.locale)) continue;
    ++s.referenceKeys;
    const ServedEntry* e = view.Find(r.key, i);
    if (e == nullptr) {
      s.missing.push_back(r.key);
    } else if (e->value.empty()) {
      // A key that is there with an empty text is neither translated nor missing, yet it still
      // lowers the percentage through referenceKeys.
      ++s.empty;
    } else {
      ++s.translated;
      // An identical text still counts as translated; `same` only points it out and does not lower
      // the percentage.
      if (e->value == r.value) ++s.same;
    }
  }
  // The reverse pass: it looks for each of the locale's keys in the reference, again trying the
  // same position first.
  for (std::size_t i = 0; i < view.entries.size(); ++i) {
    const ServedEntry& e = view.entries[i];
    if (reference.Find(e.key, i) == nullptr && !plurals.IsForm(e.key))
      s.extra.push_back(e.key);
  }
  return s;
}

// The result for one application. The reference view is kept whole because the text, JSON and page
// output all take its locale from it, and some also its files and entry count. `locales` can be
// empty when nothing but the reference exists.
struct ApplicationStats {
  std::string application;
  LocaleView reference;
  std::vector<LocaleStats> locales;
};

// For the text output only; the JSON and the page's model get the empty locale as it is.
std::string Shown(const std::string& locale) {
  return locale.empty() ? "(default)" : locale;
}

// Puts a space before an item once there is output: "a" and "b" give "a b", and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
  return out;
}

void PrintText(const ApplicationStats& a) {
  // This is the count of all reference entries. A row below can show a smaller total when its
  // locale does not need some plural forms.
  std::printf("%s: reference %s, %zu keys (%s)\n", a.application.c_str(),
              Shown(a.reference.locale).c_str(), a.reference.entries.size(),
              Joined(a.reference.files).c_str());
  // Starts at the length of the heading "LOCALE", so the column is never narrower than its title.
  std::size_t width = 6;
  for (const LocaleStats& s : a.locales)
    width = std::max(width, Shown(s.locale).size());
  // The blank heading spans the bar and its two brackets. "PERCENT" takes seven characters, the
  // same as the six of the number plus the percent sign in the rows.
  std::printf("%-*s %7s %-*s %10s %7s %5s %4s %5s  %s\n",
              static_cast<int>(width), "LOCALE", "PERCENT", kBarWidth + 2, "",
              "TRANSLATED", "MISSING", "EMPTY", "SAME", "EXTRA", "FILES");
  for (const LocaleStats& s : a.locales) {
    // The cast cuts, so a full bar needs 100 percent: 99.9 gives 19.98 and thus 19 marks. Since
    // translated never exceeds referenceKeys, the value stays from 0 to kBarWidth and the count of
    // dots below cannot go negative.
    const int filled = static_cast<int>(s.Percent() * kBarWidth / 100.0);
    const std::string bar = "[" + std::string(filled, '#') +
                            std::string(kBarWidth - filled, '.') + "]";
    // Joined into one string first, so that the pair is aligned as a single column.
    const std::string translated =
        std::to_string(s.translated) + "/" + std::to_string(s.referenceKeys);
    std::printf("%-*s %6.1f%% %s %10s %7zu %5zu %4zu %5zu  %s\n",
                static_cast<int>(width), Shown(s.locale).c_str(), s.Percent(),
                bar.c_str(), translated.c_str(), s.missing.size(), s.empty,
                s.same, s.extra.size(), Joined(s.files).c_str());
  }
}

nlohmann::ordered_json Json(const ApplicationStats& a) {
  nlohmann::ordered_json locales = nlohmann::ordered_json::array();
  for (const LocaleStats& s : a.locales) {
    // A braced list made only of pairs that start with a string becomes a JSON object, and
    // ordered_json keeps the members in this order.
    locales.push_back({{"locale", s.locale},
                       {"files", s.files},
                       {"reference_keys", s.referenceKeys},
                       {"translated", s.translated},
                       {"missing", s.missing},
                       {"empty", s.empty},
                       {"same_as_reference", s.same},
                       {"extra", s.extra},
                       {"percent", s.Percent()}});
  }
  return {{"application", a.application},
          {"reference", a.reference.locale},
          {"locales", locales}};
}

// The page's model of `a`, with the gate's findings of its tree check.
PageApplication PageOf(const ApplicationStats& a,
                       const std::vector<Finding>& findings) {
  PageApplication page;
  page.application = a.application;
  page.reference = a.reference.locale;
  page.referenceFiles = a.reference.files;
  page.referenceKeys = a.reference.entries.size();
  // The first finding of a code creates its entry. Each later one adds to the count and sets the
  // severity again, so the last one's severity stands.
  auto add = [](std::map<std::string, CodeCount>& counts, const Finding& f) {
    CodeCount& c = counts[f.code];
    c.severity = f.severity;
    ++c.count;
  };
  // The application's totals take every finding, including those in files that no locale row
  // lists.
  for (const Finding& f : findings) add(page.findings, f);
  for (const LocaleStats& s : a.locales) {
    PageLocale l;
    l.locale = s.locale;
    l.dictionary = s.kind == LocaleKind::kDictionary;
    l.files = s.files;
    l.referenceKeys = s.referenceKeys;
    l.translated = s.translated;
    l.empty = s.empty;
    l.same = s.same;
    l.percent = s.Percent();
    l.missing = s.missing;
    l.stale = s.extra;
    // A finding belongs to each locale served by its file, so one in a shared file counts for
    // several rows. The locales' counts therefore need not add up to the application's.
    for (const Finding& f : findings) {
      if (std::find(s.files.begin(), s.files.end(), f.file) != s.files.end())
        add(l.findings, f);
    }
    page.locales.push_back(std::move(l));
  }
  return page;
}

// When the page says it was made: SOURCE_DATE_EPOCH when set (reproducible
// builds), else now.
std::time_t MadeAt() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // An empty value, trailing text or a negative number falls through to the current time:
    // "86400" is used, "86400s" is not.
    if (*epoch != '\0' && *end == '\0' && seconds >= 0)
      return static_cast<std::time_t>(seconds);
  }
  return std::time(nullptr);
}

// Writes the status page of `all` to `path`; false with a message when it
// cannot.
bool WritePage(const std::vector<ApplicationStats>& all,
               const std::string& resources, const std::string* reference,
               const std::string& path) {
  // All pages are collected before anything is written, so a check that fails for any application
  // leaves an existing file at `path` as it was.
  std::vector<PageApplication> pages;
  for (const ApplicationStats& a : all) {
    TreeCheckOptions options;
    options.resources = resources;
    options.reference = reference;
    // One check per application keeps its findings apart from those of the others.
    options.applications = {a.application};
    std::vector<Finding> findings;
    std::string error;
    if (!CheckTree(options, findings, error)) {
      std::fprintf(stderr, "ryxlate stats: %s\n", error.c_str());
      return false;
    }
    pages.push_back(PageOf(a, findings));
  }
  std::string error;
  if (!WriteFileAtomically(path, StatusPage(pages, resources, MadeAt()),
                           error)) {
    std::fprintf(stderr, "ryxlate stats: %s\n", error.c_str());
    return false;
  }
  return true;
}

// The resource directory of the command: --resources, else the one the
// library's search finds for this executable.
bool ResourceDirectory(const Invocation& in, std::string& directory) {
  if (const std::string* given = in.Value("--resources")) {
    // Set even when the result is false, because the caller names this directory in its error
    // message.
    directory = *given;
    return !directory.empty() && IsDirectory(directory);
  }
  // Reached only without --resources; a directory that was given but does not exist is an error
  // and does not fall back to the search.
  const RootSearch search = SearchRoot(SelfPath(), ryx::kResourceDirectoryName);
  directory = search.root;
  return search.found;
}

int RunStats(const Invocation& in) {
  double minimum = 0;
  const std::string* minPercent = in.Value("--min-percent");
  const bool hasMinimum = minPercent != nullptr;
  if (hasMinimum) {
    const std::string& text = *minPercent;
    char* end = nullptr;
    minimum = std::strtod(text.c_str(), &end);
    // An empty text needs its own test, since strtod then stops at the terminating null as if all
    // had been read. The range is written as a negated "inside" test so that "nan", which strtod
    // accepts, is refused too: its comparisons are all false.
    if (text.empty() || *end != '\0' || !(minimum >= 0 && minimum <= 100)) {
      return UsageError(
          "stats",
          "--min-percent takes a number from 0 to 100, not '" + text + "'");
    }
  }
  if (in.Has("--html") && in.Has("--json"))
    return UsageError("stats", "--html and --json do not go together");
  const std::string* requested = in.Value("--reference");
  std::string resources;
  if (!ResourceDirectory(in, resources)) {
    return UsageError(
        "stats",
        in.Has("--resources")
            ? "no such directory: " + resources
            : "found no resource directory; name one with --resources");
  }
  const std::vector<std::string> known = ApplicationsIn(resources);
  // Names given as arguments keep their order, and a name given twice is counted twice.
  const std::vector<std::string> applications =
      in.Arguments().empty() ? known : in.Arguments();
  if (applications.empty())
    return UsageError("stats", "the tree " + resources + " has no application");

  IgnoreDiagnostics ignore;
  std::vector<ApplicationStats> all;
  std::vector<std::string> noReference;  // the reasons, one per application
  for (const std::string& app : applications) {
    // binary_search needs `known` in ascending order, so this lookup depends on how ApplicationsIn
    // orders its result.
    if (!std::binary_search(known.begin(), known.end(), app)) {
      return UsageError("stats",
                        "the tree " + resources + " has no files of " + app);
    }
    ApplicationStats a;
    a.application = app;
    std::string error;
    // `requested` is null without --reference, which leaves the choice of the reference to
    // ReadReference.
    if (!ReadReference(resources, app, requested, a.reference, error, ignore)) {
      // A named reference locale must exist; an application without a
      // default one is noted and passed over, as check does.
      if (requested != nullptr) return UsageError("stats", error);
      noReference.push_back(error);
      continue;
    }
    for (const std::string& locale : LocalesOf(resources, app)) {
      // A locale can have both a bundle and a dictionary; each gets a row of its own, the bundle
      // first.
      for (const LocaleKind kind :
           {LocaleKind::kBundle, LocaleKind::kDictionary}) {
        // The reference is not read again.
        if (kind == a.reference.kind &&
            ryx::AsciiEquals(locale, a.reference.locale))
          continue;
        LocaleView view;
        // No view of this kind for the locale means no row, rather than a row with every key
        // missing.
        if (!ViewLocaleRow(resources, app, locale, kind, view, ignore))
          continue;
        a.locales.push_back(Count(a.reference, view));
      }
    }
    all.push_back(std::move(a));
  }

  // front() is valid here: there was at least one application, and each that did not reach `all`
  // left its reason in noReference.
  if (all.empty()) return UsageError("stats", noReference.front());
  // Sent to standard error, so the JSON on standard output stays parseable.
  for (const std::string& why : noReference)
    std::fprintf(stderr, "ryxlate stats: note: %s; not counted\n", why.c_str());
  bool below = false;
  for (const ApplicationStats& a : all) {
    // Without --min-percent this stays false, so incomplete locales alone do not change the exit
    // status. One locale below the minimum in any application is enough.
    for (const LocaleStats& s : a.locales)
      below = below || (hasMinimum && s.Below(minimum));
  }
  if (const std::string* html = in.Value("--html")) {
    // A page that cannot be written gives the usage status, which takes precedence over a locale
    // below the minimum.
    if (!WritePage(all, resources, requested, *html)) return kExitUsage;
  } else if (in.Has("--json")) {
    nlohmann::ordered_json out;
    // The shape follows the applications counted, not those asked for: with two named and one
    // passed over for lack of a reference, the output is a single object and no array.
    if (all.size() == 1) {
      out = Json(all.front());
    } else {
      out = nlohmann::ordered_json::array();
      for (const ApplicationStats& a : all) out.push_back(Json(a));
    }
    // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
    // default handler would throw.
    std::cout << out.dump(2, ' ', false,
                          nlohmann::ordered_json::error_handler_t::replace)
              << '\n';
  } else {
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (i != 0) std::printf("\n");
      PrintText(all[i]);
    }
  }
  std::cout.flush();
  // The report or page is complete by now, so a status of kExitProblems still comes with full
  // output.
  return below ? kExitProblems : kExitFine;
}

}  // namespace

extern const Command kStatsCommand = {
    "stats",
    "how complete each locale of an application is",
    {"[--resources DIR] [--reference LOCALE] [--json] [--html OUT.html] "
     "[--min-percent N] [APP...]"},
    "For each locale of APP (default: every application of the tree)\n"
    "other than the reference, one row, sorted by locale: the percent\n"
    "translated with a bar, the reference's keys translated, missing\n"
    "and empty, those with the reference's very text (probably not\n"
    "translated), the extra keys, and the files that serve the locale.\n"
    "DIR is by default the resource directory the library finds.\n",
    {{"--resources", "DIR", "the tree to count", ValueCompletion::kDirectory},
     {"--reference", "LOCALE", "as for check"},
     {"--json", nullptr,
      "{\"application\", \"reference\", \"locales\": [...]} (an array of "
      "them for several applications)"},
     {"--html", "OUT.html",
      "write the status page to OUT.html instead: one self-contained HTML "
      "file (no script, nothing fetched) with a bar and the counts per "
      "locale, its missing and stale keys and the gate's findings by code, "
      "and when it was made (SOURCE_DATE_EPOCH when set)",
      ValueCompletion::kFile},
     {"--min-percent", "N", "exit 1 when a locale has less than N percent"}},
    "",
    RunStats};

}  // namespace ryxtool
