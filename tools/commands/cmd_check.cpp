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
#include "gate/tree_check.h"
#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "view/lookup.h"

namespace ryxtool {

namespace {

// The codes --disable and --enable name.
CodeChoice Choice(const ParsedArgs& p) {
  CodeChoice choice;
  for (const auto& [option, into] :
       {std::make_pair("--disable", &choice.disabled),
        std::make_pair("--enable", &choice.enabled)}) {
    const auto it = p.values.find(option);
    if (it == p.values.end()) continue;
    for (const std::string& code : SplitCodes(it->second)) into->insert(code);
  }
  return choice;
}

// The findings, or with --summary their counts.
void Print(const ParsedArgs& p, const std::vector<Finding>& findings) {
  if (p.summary) {
    PrintSummary(std::cout, findings, p.json);
  } else {
    PrintFindings(std::cout, findings, p.json);
  }
  std::cout.flush();
}

// Why `file`, which is not a regular file, cannot be checked.
const char* WhyNotCheckable(const std::string& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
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
  if (!IsRegularFile(file)) {
    std::fprintf(stderr, "ryxlate check: %s: %s\n", file.c_str(),
                 WhyNotCheckable(file));
    return false;
  }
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

int CheckFiles(const ParsedArgs& p) {
  if (!p.as.empty() && p.as != "lang" && p.as != "properties") {
    return UsageError("check",
                      "--as takes lang or properties, not '" + p.as + "'");
  }
  if (p.values.count("--reference") || p.values.count("--typed-form")) {
    return UsageError("check", "--reference and --typed-form need --resources");
  }
  if (p.positional.empty())
    return UsageError("check", "needs at least one FILE");
  std::vector<Finding> findings;
  std::map<std::string, FileCheck> checks;
  bool failed = false;
  for (const std::string& file : p.positional) {
    std::string kind = p.as;
    if (kind.empty()) {
      if (ryx::AsciiEndsWith(file, ".lang")) kind = "lang";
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
    failed = !CheckFile(file, kind, findings, checks) || failed;
  }
  Choice(p).Apply(findings, checks);
  Print(p, findings);
  if (failed) return kExitUsage;
  return FindingsExitStatus(findings, p.strict);
}

int CheckResources(const ParsedArgs& p) {
  if (!p.as.empty())
    return UsageError("check", "--as does not go with --resources");
  if (p.resources.empty() || !IsDirectory(p.resources)) {
    return UsageError("check", "no such directory: " + p.resources);
  }
  TreeCheckOptions options;
  options.resources = p.resources;
  const auto reference = p.values.find("--reference");
  if (reference != p.values.end()) options.reference = &reference->second;
  const auto form = p.values.find("--typed-form");
  if (form != p.values.end() && !ParseTypedForm(form->second, options.form)) {
    return UsageError(
        "check",
        "--typed-form takes insert-variable or insert-variable-va, not '" +
            form->second + "'");
  }
  options.applications = p.positional;
  options.codes = Choice(p);
  std::vector<Finding> findings;
  std::string error;
  if (!CheckTree(options, findings, error)) return UsageError("check", error);
  Print(p, findings);
  return FindingsExitStatus(findings, p.strict);
}

}  // namespace

int RunCheck(const Args& args) {
  const ParsedArgs p = ParseArgs(
      args, {"--json", "--as", "--strict", "--resources", "--reference",
             "--typed-form", "--disable", "--enable", "--summary"});
  if (!p.error.empty()) return UsageError("check", p.error);
  if (p.help) {
    std::fputs(HelpText("check"), stdout);
    return kExitFine;
  }
  return p.hasResources ? CheckResources(p) : CheckFiles(p);
}

}  // namespace ryxtool
