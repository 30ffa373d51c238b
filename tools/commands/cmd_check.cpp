// SPDX-License-Identifier: Apache-2.0
// ryxlate check: lints ".lang" and ".properties" files with the library's own
// readers, in this process (file_checks.h), or a whole resource tree against
// its reference locales (tree_check.h), and prints the findings as compiler
// lines or JSON (findings.h).
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "gate/file_checks.h"
#include "gate/findings.h"
#include "gate/reports.h"
#include "gate/stale_texts.h"
#include "gate/tree_check.h"
#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/dictionary_names.h"
#include "system/process.h"
#include "view/lookup.h"

namespace ryxtool {

namespace {

// The codes --disable and --enable name, each option given any number of
// times. False with `unknown` set to the first name that is neither a code
// of the gate nor "all": a misspelt code would leave its findings in
// without a word.
bool Choice(const Invocation& in, CodeChoice& choice, std::string& unknown) {
  // The outer loop runs twice, first over the --disable lists and then over the --enable lists,
  // and the same flag picks the set a code goes into. With valid codes a, b and c, "--disable a,b
  // --disable c" puts all three into `disabled`. A code named under both options lands in both
  // sets; nothing is settled between them here. On false, the names accepted so far stay in
  // `choice`, so the caller has to give up on the run.
  for (const bool enable : {false, true}) {
    for (const std::string& list :
         in.Values(enable ? "--enable" : "--disable")) {
      for (std::string& code : SplitCodes(list)) {
        // The name is tested before it is moved into a set, because a moved-from string can no
        // longer be compared or reported.
        if (!IsGateCode(code)) {
          unknown = code;
          return false;
        }
        (enable ? choice.enabled : choice.disabled).insert(std::move(code));
      }
    }
  }
  return true;
}

// The findings in `format`, or with --summary their counts (as JSON when
// the format is JSON, else as text).
void Print(const Invocation& in, const std::vector<Finding>& findings,
           ReportFormat format) {
  if (in.Has("--summary")) {
    PrintSummary(std::cout, findings, format == ReportFormat::kJson);
  } else {
    PrintReport(std::cout, findings, format);
  }
  // Pushes the buffered report out before the caller goes on to work out the exit status.
  std::cout.flush();
}

// Why `file`, which is not a regular file, cannot be checked.
const char* WhyNotCheckable(const std::string& file) {
  struct stat st {};
  // stat follows symbolic links, so a link whose target is gone fails with ENOENT and is told as
  // "no such file".
  if (::stat(file.c_str(), &st) != 0) {
    // ENOTDIR arises when a middle part of the path is a plain file, as in a.lang/b.lang; to the
    // user that is a missing file as well. Other errors, such as a denied search permission, keep
    // the system's own text.
    return errno == ENOENT || errno == ENOTDIR ? "no such file"
                                               : std::strerror(errno);
  }
  return S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
}

// Checks one file; false (with a message on standard error) when it could
// not be checked.
bool CheckFile(const std::string& file, const std::string& kind,
               std::vector<Finding>& findings,
               std::map<std::string, FileCheck>& checks) {
  // Testing the type first keeps directories, pipes and devices away from the readers and lets the
  // message say which of these the argument is.
  if (!IsRegularFile(file)) {
    std::fprintf(stderr, "ryxlate check: %s: %s\n", file.c_str(),
                 WhyNotCheckable(file));
    return false;
  }
  // The result is stored in `checks` under the file's name and then tested through a reference to
  // that slot, which stays valid because std::map does not move its elements. The record is kept
  // even when reading failed. `kind` has to be "lang" or "properties" already: whatever is not
  // "lang" goes to the properties reader.
  const FileCheck& check = checks[file] =
      kind == "lang" ? CheckLangFile(file, findings)
                     : CheckPropertiesFile(file, findings);
  if (!check.read) {
    std::fprintf(stderr, "ryxlate check: %s: cannot read the file\n",
                 file.c_str());
    return false;
  }
  return true;
}

// The form of the report: --format, else --json, else text; false when
// --format names no form, or --json comes with another.
bool ReportFormatOf(const Invocation& in, ReportFormat& format) {
  // The form that --json implies is set first, and --format can then replace it. "--json --format
  // json" passes, while "--json --format sarif" returns false with `format` still at JSON, so the
  // caller must not use it after false.
  format = in.Has("--json") ? ReportFormat::kJson : ReportFormat::kText;
  const std::string* named = in.Value("--format");
  if (named == nullptr) return true;
  // Parsing goes into a local, so a name that is no form leaves the output parameter as it was.
  ReportFormat given = ReportFormat::kText;
  if (!ParseReportFormat(*named, given)) return false;
  if (in.Has("--json") && given != ReportFormat::kJson) return false;
  format = given;
  return true;
}

// Checks the named files one by one, collecting findings and per-file records, then filters and
// prints once at the end. Option mistakes are refused before the first file is opened; a file that
// cannot be checked is told on standard error and the rest are still checked.
int CheckFiles(const Invocation& in, ReportFormat format,
               const CodeChoice& codes) {
  const std::string as = in.Has("--as") ? *in.Value("--as") : "";
  // The test goes by the presence of --as, so an empty value is refused too. From here on an empty
  // `as` means that the option was not given.
  if (in.Has("--as") && as != "lang" && as != "properties") {
    return UsageError("check",
                      "--as takes lang or properties, not '" + as + "'");
  }
  // These options are read by CheckResources alone; refusing them here keeps them from being
  // ignored without a word.
  if (in.Has("--reference") || in.Has("--typed-form") || in.Has("--since")) {
    return UsageError("check",
                      "--reference, --typed-form and --since need --resources");
  }
  if (in.Arguments().empty())
    return UsageError("check", "needs at least one FILE");
  std::vector<Finding> findings;
  std::map<std::string, FileCheck> checks;
  bool failed = false;
  for (const std::string& file : in.Arguments()) {
    std::string kind = as;
    // The suffix is looked at only without --as, so a given kind overrides whatever the file is
    // called.
    if (kind.empty()) {
      if (ryx::AsciiEndsWith(file, ryx::kDictionarySuffix)) kind = "lang";
      if (ryx::AsciiEndsWith(file, ryx::kBundleSuffix)) kind = "properties";
    }
    if (kind.empty()) {
      std::fprintf(stderr,
                   "ryxlate check: %s: neither \".lang\" nor \".properties\"; "
                   "name the kind with --as\n",
                   file.c_str());
      failed = true;
      continue;
    }
    // CheckFile stands on the left of || on purpose: with `failed` first, one bad file would
    // short-circuit the expression and the files after it would not be checked at all.
    failed = !CheckFile(file, kind, findings, checks) || failed;
  }
  // Filtering happens after the last file and before printing, so the report, the --summary counts
  // and the exit status work from the same list.
  codes.Apply(findings, checks);
  Print(in, findings, format);
  // A file that could not be checked outranks the findings. With one missing file and one full of
  // errors, the errors are printed and the status is still kExitUsage.
  if (failed) return kExitUsage;
  return FindingsExitStatus(findings, in.Has("--strict"));
}

// Checks a whole tree: validates the options, gathers them in a TreeCheckOptions and leaves the
// work to CheckTree. The choice of codes travels inside the options, so there is no separate Apply
// step as in CheckFiles. --resources must be present, because its value is dereferenced without a
// test; RunCheck sees to that.
int CheckResources(const Invocation& in, ReportFormat format,
                   const CodeChoice& codes) {
  const std::string& resources = *in.Value("--resources");
  if (in.Has("--as"))
    return UsageError("check", "--as does not go with --resources");
  if (resources.empty() || !IsDirectory(resources)) {
    return UsageError("check", "no such directory: " + resources);
  }
  TreeCheckOptions options;
  options.resources = resources;
  // Kept as a pointer so that an absent option (null) stays distinct from --reference "", which
  // names APP.properties.
  options.reference = in.Value("--reference");
  const std::string* form = in.Value("--typed-form");
  // Without the option, options.form keeps the default of TreeCheckOptions.
  if (form != nullptr && !ParseTypedForm(*form, options.form)) {
    return UsageError(
        "check",
        "--typed-form takes insert-variable or insert-variable-va, not '" +
            *form + "'");
  }
  options.applications = in.Arguments();
  options.codes = codes;
  // --since: the tree as it was at that revision, beside the one of now.
  TempDir before;
  // `before` is declared outside this branch because CheckTree gets its path below and the object
  // has to live until then. Whether the directory could be made is asked only here, so a failure
  // to make it does not stop a check without --since.
  if (const std::string* since = in.Value("--since")) {
    if (!before.Ok()) return UsageError("check", "cannot make a directory");
    std::string why;
    if (!TreeAtRevision(resources, *since, before.Path(), why))
      return UsageError("check", "--since " + *since + ": " + why);
    options.before = before.Path();
    options.since = *since;
  }
  std::vector<Finding> findings;
  std::string error;
  // False means that the check itself could not be done, which is told as a usage error; problems
  // in the tree come back as findings and go through Print.
  if (!CheckTree(options, findings, error)) return UsageError("check", error);
  Print(in, findings, format);
  return FindingsExitStatus(findings, in.Has("--strict"));
}

// Parses what both modes share, the format and the codes, and then hands over to one of them. A
// bad format or code name is therefore refused before any file or directory is looked at.
int RunCheck(const Invocation& in) {
  ReportFormat format = ReportFormat::kText;
  if (!ReportFormatOf(in, format)) {
    return UsageError("check",
                      "--format takes text, json, sarif or github (and "
                      "--json goes only with json)");
  }
  CodeChoice codes;
  std::string unknown;
  if (!Choice(in, codes, unknown)) {
    return UsageError("check", "no code is called '" + unknown +
                                   "' (the codes are listed in the "
                                   "documentation; \"all\" names every one)");
  }
  return in.Has("--resources") ? CheckResources(in, format, codes)
                               : CheckFiles(in, format, codes);
}

}  // namespace

// A const object at namespace scope has internal linkage by default, so `extern` is needed for
// other source files to reach it. The option names must match the strings that the functions above
// pass to Has, Value and Values; a rename has to be made in both places.
extern const Command kCheckCommand = {
    "check",
    "lint \".lang\" and \".properties\" files, or a whole tree",
    {"[--json] [--format FORMAT] [--strict] [--as lang|properties] "
     "[--disable CODE[,CODE]] [--enable CODE[,CODE]] [--summary] FILE...",
     "--resources DIR [--reference LOCALE] "
     "[--typed-form insert-variable|insert-variable-va] [--json] "
     "[--format FORMAT] [--strict] [--since REV] [--disable CODE[,CODE]] "
     "[--enable CODE[,CODE]] [--summary] [APP...]"},
    "Reads each FILE with the library's own reader. Its problems are\n"
    "errors, with the library's texts; what the reader takes silently\n"
    "(a \\u escape, a duplicate key, a \"!\" or \":\" line, an empty\n"
    "value, a cut line, ...) is a warning with a code in brackets:\n"
    "  FILE:LINE: error: MESSAGE\n"
    "  FILE:LINE: warning: MESSAGE [CODE]\n"
    "  FILE:LINE: note: MESSAGE\n"
    "The kind of file comes from its suffix (\".lang\" or\n"
    "\".properties\") unless --as names it.\n"
    "\n"
    "With --resources, checks every file of the tree DIR, then every\n"
    "locale of each APP (default: all) as a host sees it against the\n"
    "reference locale: missing and extra keys, placeholders, typed\n"
    "inserts, unsafe conversions, and plural forms key[category] that\n"
    "the locale's CLDR rules need.\n",
    {{"--json", nullptr,
      "one JSON array of {\"file\", \"line\", \"severity\", \"code\", "
      "\"message\"} (and \"key\"); \"line\" 0 when a finding concerns no "
      "single line"},
     {"--format", "FORMAT",
      "text (the default): the lines above (FILE:LINE: as compilers write "
      "them); json: as "
      "--json; sarif: a SARIF 2.1.0 log for code-scanning services; github: "
      "workflow commands (::warning file=FILE,line=LINE::...) for CI runners; "
      "--json goes with json only",
      ValueCompletion::kWords, "text json sarif github"},
     {"--strict", nullptr, "warnings fail the check too"},
     {"--as", "lang|properties", "the kind of every FILE, whatever its suffix",
      ValueCompletion::kWords, "lang properties"},
     {"--resources", "DIR", "check the whole tree DIR",
      ValueCompletion::kDirectory},
     {"--reference", "LOCALE",
      "compare with LOCALE (\"\" is APP.properties); by default "
      "APP.properties, else APP_en.properties, else the English dictionary"},
     {"--typed-form", "insert-variable|insert-variable-va",
      "the function the host gives typed templates to; by default a "
      "\"# ryxlate: typed-form=...\" comment before the entries says, else "
      "both are checked",
      ValueCompletion::kWords, "insert-variable insert-variable-va"},
     {"--disable", "CODE[,CODE]",
      "leave out the warnings and notes of these codes (\"all\": of every "
      "code); a \"# ryxlate: disable=CODE\" comment does so in a file from "
      "its line on, up to a \"# ryxlate: enable=CODE\" one; a name that "
      "is no code is refused"},
     {"--enable", "CODE[,CODE]",
      "report these codes even where --disable or a file's comment leaves "
      "them out"},
     {"--since", "REV",
      "with --resources, in a git repository: also report every "
      "translation whose reference text changed since the revision REV "
      "while the translation did not (stale-translation)"},
     {"--summary", nullptr,
      "print the counts per code and per locale instead of the findings"}},
    "Exit 0 when nothing is wrong, 1 on an error (with --strict, on any\n"
    "warning too), 2 when an argument or a file cannot be used.\n",
    RunCheck,
    ArgumentCompletion::kCheckedFiles};

}  // namespace ryxtool
