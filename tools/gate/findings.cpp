// SPDX-License-Identifier: Apache-2.0
#include "gate/findings.h"

#include <map>
#include <nlohmann/json.hpp>

#include "rules/ascii_case.h"
#include "rules/bundle_names.h"
#include "rules/dictionary_names.h"
#include "rules/log_text.h"
#include "system/exit_codes.h"

namespace ryxtool {

// The names are string literals, so PrintSummary can keep the bare pointers. The switch has no
// default, which lets a compiler warn when a new severity is not handled.
const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  return "error";
}

void PrintFindings(std::ostream& out, const std::vector<Finding>& findings,
                   bool json) {
  if (json) {
    // The ordered type writes the members in the order given here; the plain json type would sort
    // them by name.
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const Finding& f : findings) {
      nlohmann::ordered_json one = {{"file", f.file},
                                    {"line", f.line},
                                    {"severity", SeverityName(f.severity)},
                                    {"code", f.code},
                                    {"message", f.message}};
      if (!f.key.empty()) one["key"] = f.key;
      all.push_back(std::move(one));
    }
    // Messages can quote raw bytes of a translation file, and with the default error handler dump
    // throws on text that is not UTF-8.
    out << all.dump(2, ' ', false,
                    nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
    return;
  }
  for (const Finding& f : findings) {
    out << f.file << ':';
    if (f.line != 0) out << f.line << ':';
    out << ' ' << SeverityName(f.severity) << ": ";
    // Every finding about a key names it.
    if (!f.key.empty() &&
        f.message.find("'" + f.key + "'") == std::string::npos) {
      // Also reached when the message quotes the key in shortened form, as the full key is then
      // not found. The search uses the raw message and key, before LogText escapes either.
      out << "key '" << ryx::LogText(f.key) << "': ";
    }
    out << ryx::LogText(f.message);
    // Only warnings show their code, the name to give to a disable comment or option; errors
    // cannot be disabled.
    if (f.severity == Severity::kWarning) out << " [" << f.code << ']';
    out << '\n';
  }
}

namespace {

// The locale a finding's file serves, for the summary, in the spelling a
// host asks it by, so that a bundle and a dictionary directory of one locale
// count together ("fr" for App_fr and FR/, "fr-CA" for App_fr_CA and FR-CA/);
// a directory no locale string reads keeps its name.
std::string LocaleOfFile(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  const std::string name =
      slash == std::string::npos ? file : file.substr(slash + 1);
  if (ryx::AsciiEndsWith(name, ryx::kDictionarySuffix)) {
    // Without a directory name in front there is no locale to read. The test for 0 also keeps
    // slash - 1 below from wrapping around.
    if (slash == std::string::npos || slash == 0) return file;
    const std::size_t before = file.rfind('/', slash - 1);
    // Takes the last directory only: for "i18n/FR/NAME" the slashes are at 4 and 7, so two bytes
    // from 5 on give "FR".
    const std::string directory =
        file.substr(before == std::string::npos ? 0 : before + 1,
                    slash - (before == std::string::npos ? 0 : before + 1));
    const std::string locale = ryx::DictionaryDirectoryLocale(directory);
    return locale.empty() ? directory : locale;
  }
  const auto bundle = ryx::ParseBundleFileName(name);
  if (!bundle) return file;
  if (bundle->locale.empty()) return "(default)";
  const std::string alias = ryx::BundleLocaleAlias(bundle->locale);
  // A bundle locale without an alias is counted under its own spelling.
  return alias.empty() ? bundle->locale : alias;
}

}  // namespace

void PrintSummary(std::ostream& out, const std::vector<Finding>& findings,
                  bool json) {
  // The maps sort by name, so the summary does not depend on the order of the findings.
  std::map<std::string, std::size_t> codes;
  std::map<std::string, const char*> severities;
  std::map<std::string, std::size_t> locales;
  for (const Finding& f : findings) {
    ++codes[f.code];
    severities[f.code] = SeverityName(f.severity);
    ++locales[LocaleOfFile(f.file)];
  }
  if (json) {
    nlohmann::ordered_json all = {
        {"total", findings.size()}, {"codes", codes}, {"locales", locales}};
    out << all.dump(2, ' ', false,
                    nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
    return;
  }
  out << findings.size() << " finding(s)\n";
  // The lookup in `severities` always finds its code, as the loop above fills both maps together.
  for (const auto& [code, count] : codes)
    out << "  " << count << ' ' << severities[code] << ' ' << code << '\n';
  out << "by locale:\n";
  for (const auto& [locale, count] : locales)
    out << "  " << count << ' ' << ryx::LogText(locale) << '\n';
}

int FindingsExitStatus(const std::vector<Finding>& findings, bool strict) {
  for (const Finding& f : findings) {
    // Notes never change the status, even with `strict`, and an empty list gives kExitFine.
    if (f.severity == Severity::kError ||
        (strict && f.severity == Severity::kWarning)) {
      return kExitProblems;
    }
  }
  return kExitFine;
}

}  // namespace ryxtool
