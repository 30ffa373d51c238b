// SPDX-License-Identifier: Apache-2.0
#include "gate/status_page.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "rules/log_text.h"

namespace ryxtool {
namespace {

// Builds a whole HTML page as one string from counts made elsewhere. StatusPage writes the head
// and the introduction, then adds a section per application; Application writes the table and
// calls LocaleRows for each locale, which adds a row of figures and, where there is something to
// list, a second row with the folded lists of Keys and Codes. Names and keys go through Html,
// directly or by way of Path, before they enter the markup. The style sheet selects by class names
// that these functions write, so the two have to change together.
constexpr char kStyle[] = R"css(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body { margin: 0 auto; padding: 24px; max-width: 1240px;
  font: 14px/1.45 system-ui, "DejaVu Sans", sans-serif; color: #1d1d1f;
  background: #fff; }
h1 { font-size: 22px; margin: 0 0 4px; }
h2 { font-size: 18px; margin: 32px 0 4px; }
h3 { font-size: 15px; margin: 16px 0 4px; }
p.meta { margin: 0 0 8px; color: #555; }
code { font: 13px/1.4 ui-monospace, "DejaVu Sans Mono", monospace; }
table { width: 100%; border-collapse: collapse; table-layout: fixed; }
th, td { padding: 6px 8px; text-align: left; vertical-align: top;
  border-bottom: 1px solid #e2e2e2; overflow-wrap: anywhere; }
th { font-weight: 600; background: #f5f5f7; overflow-wrap: normal; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
col.locale { width: 11%; } col.progress { width: 24%; }
col.translated { width: 9%; } col.count { width: 6%; }
col.files { width: 20%; }
.bar { display: inline-block; vertical-align: middle; width: calc(100% - 64px);
  height: 14px; background: #e4e4e7; border-radius: 4px; overflow: hidden; }
.fill { display: block; height: 100%; background: #c62828; }
.fill.nearly { background: #ef8f00; }
.fill.complete { background: #2e7d32; }
.pct { display: inline-block; width: 58px; text-align: right;
  font-variant-numeric: tabular-nums; }
tr.more td { border-bottom: 1px solid #c8c8c8; padding-top: 0; }
details { margin: 2px 0; }
summary { cursor: pointer; color: #0b57d0; }
ul.keys { margin: 4px 0 8px; padding-left: 20px; columns: 3 16em;
  column-gap: 28px; }
ul.keys li { break-inside: avoid; overflow-wrap: anywhere; }
ul.codes li { overflow-wrap: anywhere; }
ul.codes { margin: 4px 0 8px; padding-left: 20px; }
.error { color: #b3261e; } .warning { color: #8a5300; } .note { color: #555; }
)css";

// `text` with its bytes that are not UTF-8 replaced by U+FFFD (through the
// JSON library's strict decoder) and control characters shown as escapes.
std::string Clean(const std::string& text) {
  // The dump replaces bad bytes and adds JSON quoting, and the parse below takes only the quoting
  // off again: "a", byte 0xFF, "b" comes back as "a", U+FFFD, "b", with quotes and backslashes
  // unchanged.
  const std::string quoted =
      nlohmann::json(ryx::LogText(text))
          .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return nlohmann::json::parse(quoted).get<std::string>();
}

// `text` cleaned and escaped for HTML text and attribute values.
std::string Html(const std::string& text) {
  std::string out;
  // Going byte by byte is sound because the five characters replaced are ASCII, and no byte of a
  // longer UTF-8 sequence is below 0x80. A single pass also keeps the "&" of an entity just
  // written from being escaped again.
  for (char c : Clean(text)) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A path for HTML, with a chance to break the line after each "/".
std::string Path(const std::string& path) {
  // Escaping comes first; done after the loop, it would turn the inserted tags into visible text.
  std::string out = Html(path);
  // The step of 6 passes the "/" and the five characters of the tag: in "a/b" the slash is at 1,
  // the text becomes "a/<wbr>b", and the search goes on at 7, the "b".
  for (std::size_t at = out.find('/'); at != std::string::npos;
       at = out.find('/', at + 6)) {
    out.insert(at + 1, "<wbr>");
  }
  return out;
}

// For visible text only: LocaleRows writes the data-locale attribute from the locale itself, so
// the default bundle has an empty value there.
std::string Shown(const std::string& locale) {
  return locale.empty() ? "(default)" : locale;
}

std::string Percent(double percent) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", percent);
  return text;
}

std::string Number(std::size_t n) { return std::to_string(n); }

// Adds up findings, not codes: two codes with counts of 3 and 1 give 4.
std::size_t Total(const std::map<std::string, CodeCount>& findings) {
  std::size_t total = 0;
  for (const auto& [code, c] : findings) total += c.count;
  return total;
}

// `what` is both the class name and a word of the summary and is not escaped, so it must be a
// plain word such as "missing". An empty list gives "", which lets LocaleRows join two calls
// without a test.
std::string Keys(const char* what, const std::vector<std::string>& keys) {
  if (keys.empty()) return "";
  std::string out = "<details class=\"" + std::string(what) + "\"><summary>" +
                    Number(keys.size()) + " " + what + " key" +
                    (keys.size() == 1 ? "" : "s") +
                    "</summary><ul class=\"keys\">";
  for (const std::string& key : keys)
    out += "<li><code>" + Html(key) + "</code></li>";
  return out + "</ul></details>";
}

std::string Codes(const std::map<std::string, CodeCount>& findings) {
  std::string out = "<ul class=\"codes\">";
  // The map yields the codes in sorted order, so the same findings give the same list. The
  // severity's name doubles as the class that colours the item.
  for (const auto& [code, c] : findings) {
    out += "<li class=\"" + std::string(SeverityName(c.severity)) +
           "\"><code>" + Html(code) + "</code> " + SeverityName(c.severity) +
           " &times; " + Number(c.count) + "</li>";
  }
  return out + "</ul>";
}

std::string LocaleRows(const PageLocale& l) {
  // Tested from the highest limit down on the unrounded percent: 100 is complete, 95 nearly, 89.9
  // neither, which leaves the base colour. The leading space separates the class from "fill".
  const char* state = l.percent >= 100.0  ? " complete"
                      : l.percent >= 90.0 ? " nearly"
                                          : "";
  std::string files;
  for (const std::string& f : l.files)
    files += (files.empty() ? "" : "<br>") + ("<code>" + Path(f) + "</code>");
  std::string out = "<tr class=\"locale\" data-locale=\"" + Html(l.locale) +
                    "\" data-percent=\"" + Percent(l.percent) + "\">";
  out += "<td><code>" + Html(Shown(l.locale)) + "</code>" +
         (l.dictionary ? " <small>.lang</small>" : "") + "</td>";
  out +=
      "<td><span class=\"bar\" role=\"progressbar\" aria-valuemin=\"0\" "
      "aria-valuemax=\"100\" aria-valuenow=\"" +
      Percent(l.percent) + "\"><span class=\"fill" + state +
      "\" style=\"width: " + Percent(l.percent) +
      "%\"></span></span><span class=\"pct\">" + Percent(l.percent) +
      "%</span></td>";
  out += "<td class=\"n\">" + Number(l.translated) + "/" +
         Number(l.referenceKeys) + "</td>";
  // The order must be that of the header cells in Application: Missing, Empty, Same, Stale,
  // Findings.
  for (std::size_t n :
       {l.missing.size(), l.empty, l.same, l.stale.size(), Total(l.findings)}) {
    out += "<td class=\"n\">" + Number(n) + "</td>";
  }
  out += "<td>" + files + "</td></tr>\n";
  // Empty and same texts have only a count and no list, so they do not call for a second row.
  if (l.missing.empty() && l.stale.empty() && l.findings.empty()) return out;
  // One blank cell and a span of 8 fill the nine columns; a column added to the table changes this
  // number too.
  out += "<tr class=\"more\"><td></td><td colspan=\"8\">" +
         Keys("missing", l.missing) + Keys("stale", l.stale);
  if (!l.findings.empty()) {
    const std::size_t total = Total(l.findings);
    out += "<details class=\"findings\"><summary>" + Number(total) +
           (total == 1 ? " finding" : " findings") + " of the gate</summary>" +
           Codes(l.findings) + "</details>";
  }
  return out + "</td></tr>\n";
}

std::string Application(const PageApplication& a) {
  std::string reference;
  for (const std::string& f : a.referenceFiles)
    reference +=
        (reference.empty() ? "" : ", ") + ("<code>" + Path(f) + "</code>");
  // The same escaped name serves as attribute and as heading, since Html replaces quotes as well.
  std::string out = "<section class=\"application\" data-application=\"" +
                    Html(a.application) + "\">\n<h2>" + Html(a.application) +
                    "</h2>\n<p class=\"meta\">Reference " +
                    Html(Shown(a.reference)) + ", " + Number(a.referenceKeys) +
                    " keys (" + reference + ")</p>\n";
  // Nine col elements, nine header cells and the nine cells of a locale's row belong together. The
  // fixed table layout takes the widths from the col classes: 11 + 24 + 9 + 5 * 6 + 20 = 94
  // percent.
  out +=
      "<table class=\"locales\"><colgroup><col class=\"locale\">"
      "<col class=\"progress\"><col class=\"translated\"><col class=\"count\">"
      "<col class=\"count\"><col class=\"count\"><col class=\"count\">"
      "<col class=\"count\"><col class=\"files\"></colgroup>\n<thead><tr>"
      "<th>Locale</th><th>Progress</th><th class=\"n\">Translated</th>"
      "<th class=\"n\">Missing</th><th class=\"n\">Empty</th>"
      "<th class=\"n\">Same</th><th class=\"n\">Stale</th>"
      "<th class=\"n\">Findings</th><th>Files</th></tr></thead>\n<tbody>\n";
  for (const PageLocale& l : a.locales) out += LocaleRows(l);
  out += "</tbody></table>\n";
  // These counts come from the application's own map; they are not added up from the rows above.
  if (!a.findings.empty()) {
    out += "<h3>The gate's findings by code</h3>\n" + Codes(a.findings) + "\n";
  }
  return out + "</section>\n";
}

}  // namespace

std::string StatusPage(const std::vector<PageApplication>& applications,
                       const std::string& resources, std::time_t made) {
  std::tm utc{};
  gmtime_r(&made, &utc);
  // Both forms below take 20 characters and the final NUL for a four-digit year, so 32 bytes leave
  // room.
  char iso[32];
  char shown[32];
  std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::strftime(shown, sizeof shown, "%Y-%m-%d %H:%M UTC", &utc);
  // The style sheet goes in unescaped, because HTML does not decode entities inside a style
  // element; it is a constant and holds no text of the tree.
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<title>Translation status: " +
      Html(resources) + "</title>\n<style>" + kStyle +
      "</style>\n</head>\n<body>\n<header>\n<h1>Translation status</h1>\n"
      "<p class=\"meta\">Made <time datetime=\"" +
      iso + "\">" + shown + "</time> from <code>" + Html(resources) +
      "</code> by ryxlate stats. Missing: keys of the reference the locale "
      "lacks; same: translated with the reference's very text; stale: keys "
      "the reference no longer has.</p>\n</header>\n<main>\n";
  // Sections keep the order of the caller's list, as do the rows within them; nothing is sorted
  // here.
  for (const PageApplication& a : applications) out += Application(a);
  return out + "</main>\n</body>\n</html>\n";
}

}  // namespace ryxtool
