// SPDX-License-Identifier: Apache-2.0
#include "gate/reports.h"

#include <map>
#include <nlohmann/json.hpp>

#include "rules/log_text.h"

namespace ryxtool {
namespace {

using Json = nlohmann::ordered_json;

// Turns a list of gate findings into one of four report forms. PrintReport picks the printer:
// plain text and JSON go to PrintFindings, SARIF is built here as a JSON tree and written in one
// go, and workflow commands are streamed a line at a time. The table in GateCodes is shared:
// IsGateCode looks names up in it, and PrintSarif makes its rules from it before adding codes that
// only the findings carry. Escaping belongs to the form: PathUri for SARIF locations, GithubText
// for commands, the JSON library for other SARIF strings.
constexpr const char* kSarifSchema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/os/schemas/"
    "sarif-schema-2.1.0.json";

// `path` as a URI reference: unreserved bytes and "/" as they are, every
// other byte percent-encoded.
std::string PathUri(const std::string& path) {
  std::string uri = path.empty() || path[0] != '/' ? "" : "file://";
  constexpr char kHex[] = "0123456789ABCDEF";
  // Unsigned, so that a byte from 0x80 up shifts to a table index of 0 to 15; a negative char
  // would index before kHex. Byte 0xC3 gives "%C3".
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                       c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri;
}

// The workflow command of a severity: the runner calls a note "notice".
const char* GithubCommand(Severity severity) {
  return severity == Severity::kNote ? "notice" : SeverityName(severity);
}

// A text of a workflow command, escaped as the runner unescapes it; in a
// property (`property` true) ":" and "," too.
std::string GithubText(std::string_view text, bool property) {
  std::string out;
  for (char c : text) {
    switch (c) {
      // The escape character has to be escaped itself: a literal "%0A" in a message goes out as
      // "%250A" and is shown as typed, not turned into a line feed.
      case '%':
        out += "%25";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      case ':':
        out += property ? "%3A" : ":";
        break;
      case ',':
        out += property ? "%2C" : ",";
        break;
      default:
        // CR and LF have their own cases above, so they keep the percent form that the runner
        // turns back and do not reach LogText.
        out += ryx::LogText(std::string_view(&c, 1));
    }
  }
  return out;
}

}  // namespace

const std::vector<GateCode>& GateCodes() {
  // Built on the first call and kept for the rest of the run, so callers may hold the reference.
  // PrintSarif numbers its rules by position in this table: an entry put in the middle shifts the
  // ruleIndex of those after it.
  static const std::vector<GateCode> codes = {
      {"properties-not-utf8", "a line is not UTF-8 (read as an empty line)"},
      {"properties-no-separator", "a line has no \"=\" (skipped)"},
      {"lang-illegal-header", "a header line that is no directive"},
      {"lang-unrecognized-text", "a body line of no known clause"},
      {"lang-stray-continuation", "an \"&\" line with nothing to continue"},
      {"lang-value-without-key",
       "a \"Value\" or \"Label\" without its \"Key\" or \"Button\""},
      {"lang-key-without-value",
       "a \"Key\" or \"Button\" without its \"Value\" or \"Label\""},
      {"lang-differing-charset",
       "a character set other than the one the files before set"},
      {"unicode-escape",
       "a Java-style \\uXXXX, which this dialect reads as \"uXXXX\""},
      {"duplicate-key", "a key again in one file, ASCII case ignored"},
      {"bang-comment", "a key that starts with \"!\", a Java-style comment"},
      {"separator-in-key",
       "a key holding \":\" or white space, a Java-style line"},
      {"empty-value", "a key with an empty value"},
      {"continuation-ended",
       "a backslash continuation ended by an empty line or the end of the "
       "file"},
      {"comment-in-value", "a \"#\" line read as the continuation of a value"},
      {"unknown-direction",
       "a \".lang\" Direction other than LTR or RTL, which is ignored"},
      {"line-cut", "a \".lang\" line over 4095 bytes; the rest is dropped"},
      {"invalid-utf8",
       "a \".lang\" line that is not UTF-8 in a file whose character set is "
       "UTF-8 or unset"},
      {"placeholder-missing",
       "the translation lacks a placeholder of the reference"},
      {"placeholder-extra",
       "the translation has a placeholder the reference does not"},
      {"typed-mismatch",
       "a typed insert reads an argument as another type, or one the "
       "reference does not pass"},
      {"typed-form-unknown", "wrong under exactly one typed form, none named"},
      {"directive-unknown",
       "a \"ryxlate:\" comment of no known directive, or switching a code "
       "the gate does not have"},
      {"unsafe-conversion",
       "a typed specification the library prints as it stands"},
      {"missing-key",
       "a key (or dictionary button) of the reference that the locale lacks"},
      {"extra-key",
       "a key the reference does not have: obsolete, misspelt, or new and "
       "still to be added to the reference"},
      {"plural-missing",
       "a plural form key[category] that the locale's CLDR rules need"},
      {"locale-unreachable",
       "a bundle file whose locale, written with \"-\" for every \"_\", "
       "reaches another file, or a dictionary directory no locale string "
       "reads"},
      {"no-reference", "an application without a reference locale"},
      {"newline-mismatch",
       "one text starts or ends with a line feed and the other does not"},
      {"whitespace-mismatch",
       "the white space at the start or the end of the two texts differs"},
      {"replacement-character",
       "the translation holds U+FFFD, left by a wrong character set"},
      {"stale-translation",
       "the reference text changed since a revision while the translation "
       "did not"},
  };
  return codes;
}

bool IsGateCode(std::string_view code) {
  // "all" has no row in the table, so it is accepted as a name here but never becomes a SARIF rule
  // from the table.
  if (code == "all") return true;
  for (const GateCode& c : GateCodes()) {
    if (code == c.code) return true;
  }
  return false;
}

bool ParseReportFormat(std::string_view name, ReportFormat& format) {
  static const std::pair<std::string_view, ReportFormat> kNames[] = {
      {"text", ReportFormat::kText},
      {"json", ReportFormat::kJson},
      {"sarif", ReportFormat::kSarif},
      {"github", ReportFormat::kGithub}};
  // The spelling must match exactly, case included. Without a match `format` keeps the value the
  // caller gave it.
  for (const auto& [spelling, value] : kNames) {
    if (spelling == name) {
      format = value;
      return true;
    }
  }
  return false;
}

std::string DocumentationUri() { return RYXTOOL_DOCS_URI; }

void PrintReport(std::ostream& out, const std::vector<Finding>& findings,
                 ReportFormat format) {
  // There is no default case: a format added to the enum needs its own case here, or nothing is
  // printed for it.
  switch (format) {
    case ReportFormat::kText:
    case ReportFormat::kJson:
      PrintFindings(out, findings, format == ReportFormat::kJson);
      return;
    case ReportFormat::kSarif:
      PrintSarif(out, findings);
      return;
    case ReportFormat::kGithub:
      PrintGithubCommands(out, findings);
      return;
  }
}

void PrintSarif(std::ostream& out, const std::vector<Finding>& findings) {
  const std::string help = DocumentationUri() + "#codes";
  Json rules = Json::array();
  std::map<std::string, std::size_t> ruleIndex;
  // Registers a code once. The index is the array's size before the push, so the first rule gets 0
  // and `ruleIndex` stays in step with `rules`; a code seen again returns early, so its first
  // description wins.
  auto addRule = [&](const std::string& code, const std::string& text) {
    if (ruleIndex.count(code) != 0) return;
    ruleIndex[code] = rules.size();
    rules.push_back({{"id", code},
                     {"shortDescription", {{"text", text}}},
                     {"helpUri", help}});
  };
  // The table goes first so that its descriptions win; a code found only in findings has its own
  // name as text. After both loops every finding's code has an index, so the lookup by [] below
  // adds no entry with a wrong 0.
  for (const GateCode& c : GateCodes()) addRule(c.code, c.description);
  for (const Finding& f : findings) addRule(f.code, f.code);

  Json results = Json::array();
  for (const Finding& f : findings) {
    Json physical = {{"artifactLocation", {{"uri", PathUri(f.file)}}}};
    if (f.file.empty() || f.file[0] != '/')
      physical["artifactLocation"]["uriBaseId"] = "%SRCROOT%";
    if (f.line != 0) physical["region"] = {{"startLine", f.line}};
    // Json::array states that "locations" is a list of one; bare braces would leave the library to
    // choose between an array and an object.
    Json result = {
        {"ruleId", f.code},
        {"ruleIndex", ruleIndex[f.code]},
        {"level", SeverityName(f.severity)},
        {"message", {{"text", f.message}}},
        {"locations", Json::array({{{"physicalLocation", physical}}})}};
    if (!f.key.empty()) result["properties"] = {{"key", f.key}};
    results.push_back(std::move(result));
  }
  Json log = {{"$schema", kSarifSchema},
              {"version", "2.1.0"},
              {"runs", Json::array({{{"tool",
                                      {{"driver",
                                        {{"name", "ryxlate"},
                                         {"version", RYXTOOL_VERSION},
                                         {"informationUri", DocumentationUri()},
                                         {"rules", std::move(rules)}}}}},
                                     {"results", std::move(results)}}})}};
  // The default error handler would throw on a byte that is not UTF-8; `replace` writes U+FFFD
  // instead, so one bad text does not cost the whole report.
  out << log.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

void PrintGithubCommands(std::ostream& out,
                         const std::vector<Finding>& findings) {
  for (const Finding& f : findings) {
    out << "::" << GithubCommand(f.severity)
        << " file=" << GithubText(f.file, true);
    if (f.line != 0) out << ",line=" << f.line;
    out << ",title=" << GithubText(f.code, true)
        << "::" << GithubText(f.message, false) << '\n';
  }
}

}  // namespace ryxtool
