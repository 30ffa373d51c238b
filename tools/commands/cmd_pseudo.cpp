// SPDX-License-Identifier: Apache-2.0
// ryxlate pseudo: a pseudo-translated bundle made from an application's
// reference texts (pseudo_text.h).
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "cli/commands.h"
#include "exchange/atomic_file.h"
#include "exchange/properties_writing.h"
#include "exchange/pseudo_text.h"
#include "gate/findings.h"
#include "gate/reference_texts.h"
#include "rules/ascii_case.h"
#include "rules/bundle_names.h"

namespace ryxtool {

namespace {

// Turns the reference texts of one application into a properties bundle for another locale.
// RunPseudo checks its arguments, finds the file name that serves the locale, reads the reference
// and refuses a locale that would displace it. It then takes the directory lock, asks MayReplace
// about the target, builds the whole bundle in memory and writes it in one go. Problems with
// single keys gather as findings and set the exit status after the write, while other failures
// return early.
constexpr char kCommand[] = "pseudo";
constexpr unsigned kMaxExpand = 1000;
// Written as the start of the bundle and matched by MayReplace. If this text changes, bundles that
// carry the old one are no longer replaced.
constexpr char kHeader[] = "# Pseudo-translation of ";

// Whether `path` is absent or a file this command wrote (its first line is
// the header), so that a real translation is never replaced.
bool MayReplace(const std::string& path) {
  std::error_code ec;
  // exists() also returns false when the lookup itself fails, so only a false with no error code
  // counts as absent.
  if (!std::filesystem::exists(path, ec) && !ec) return true;
  std::string bytes;
  std::string reason;
  // rfind with position 0 tests just the start of the file. An empty file does not match, so it is
  // kept like a real translation.
  return ReadWholeFile(path, bytes, reason) && bytes.rfind(kHeader, 0) == 0;
}

// Accepts plain digits only, so a sign, a space or a decimal point is refused. `percent` is set
// only on success, which keeps the caller's default intact.
bool ParsePercent(const std::string& text, unsigned& percent) {
  // Four digits are enough for the largest value and keep the sum below at 9999 or less, so it
  // cannot overflow. "0030" gives 30, but "00030" is refused for its length.
  if (text.empty() || text.size() > 4) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Each digit shifts the earlier ones up: "250" goes 2, 25, 250.
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > kMaxExpand) return false;
  percent = value;
  return true;
}

int RunPseudo(const Invocation& in) {
  const std::string* resourcesGiven = in.Value("--resources");
  if (resourcesGiven == nullptr)
    return UsageError(kCommand, "needs --resources DIR");
  const std::string& resources = *resourcesGiven;
  if (in.Arguments().size() != 1) return UsageError(kCommand, "needs one APP");
  const std::string& app = in.Arguments()[0];
  // Only a missing option gives "qps". An empty locale that was given stays empty and is refused
  // below through the empty file name.
  const std::string locale =
      in.Has("--locale") ? *in.Value("--locale") : std::string("qps");
  unsigned percent = 30;
  if (in.Has("--expand") && !ParsePercent(*in.Value("--expand"), percent)) {
    return UsageError(kCommand,
                      "--expand takes a whole percentage from 0 to 1000");
  }
  // The file must be the one the library serves APP and the locale from.
  bool exists = false;
  const std::string name = locale.empty()
                               ? std::string()
                               : BundleFileFor(resources, app, locale, exists);
  if (name.empty()) {
    return UsageError(kCommand, "no bundle file can serve application '" + app +
                                    "' in locale '" + locale + "'");
  }
  std::vector<Finding> findings;
  LocaleView view;
  std::string error;
  if (!ReadReference(resources, app, view, findings, error)) {
    std::fprintf(stderr, "ryxlate pseudo: %s\n", error.c_str());
    return kExitUsage;
  }
  // Locales are compared without regard to ASCII case. The second test asks for a bundle reference
  // because the file written here is a bundle too.
  if (ryx::AsciiEquals(locale, ryx::kDefaultSourceLocale) ||
      (view.kind == LocaleKind::kBundle &&
       ryx::AsciiEquals(view.locale, locale))) {
    return UsageError(kCommand, "a pseudo-translation in '" + locale +
                                    "' would take the place of the reference");
  }
  const std::string path = resources + "/" + name;
  // Taken before the file is looked at, so that an import writing a real
  // translation there meanwhile (it takes the same lock) is not replaced.
  DirectoryLock lock(resources, [&resources] {
    std::fprintf(stderr,
                 "ryxlate pseudo: waiting for another import or pseudo into "
                 "%s\n",
                 resources.c_str());
  });
  // Where locking is unsupported the command goes on without a lock; any other failure to get it
  // ends the run. A held lock lasts until the function returns, so it covers both the check of the
  // file and the write.
  if (!lock.Held() && !lock.Unsupported()) {
    std::fprintf(stderr, "ryxlate pseudo: %s\n", lock.Error().c_str());
    return kExitUsage;
  }
  if (!MayReplace(path)) {
    std::fprintf(stderr,
                 "ryxlate pseudo: %s exists and is no pseudo-translation; "
                 "nothing written\n",
                 path.c_str());
    return kExitUsage;
  }

  // This has to stay the first line of the output, or the next run would refuse to replace the
  // file.
  std::string out = kHeader + app + ", made by ryxlate pseudo from";
  for (const std::string& file : view.files) out += " " + file;
  out += "\n";
  for (const ServedEntry& entry : view.entries) {
    // An empty reason means that the key can be written. Otherwise the key is reported and
    // skipped, and the remaining entries are still written.
    const std::string reason = KeyUnwritableReason(entry.key);
    if (!reason.empty()) {
      Finding finding;
      finding.file = entry.file;
      finding.line = entry.line;
      finding.code = "key-not-writable";
      finding.message = "the key '" + entry.key +
                        "' cannot be written in a bundle: " + reason +
                        "; it is left out";
      finding.key = entry.key;
      findings.push_back(std::move(finding));
      continue;
    }
    AppendEntry(out, entry.key, PseudoText(entry.value, percent));
  }
  // One note stands for all the buttons, filed under the last reference file, or under the
  // directory when the reference lists no file.
  if (!view.buttons.empty()) {
    Finding finding;
    finding.file = view.files.empty() ? resources : view.files.back();
    finding.severity = Severity::kNote;
    finding.code = "buttons-not-bundled";
    finding.message = "a bundle serves no button labels; the " +
                      std::to_string(view.buttons.size()) +
                      " buttons are left out";
    findings.push_back(std::move(finding));
  }

  if (!WriteFileAtomically(path, out, error)) {
    std::fprintf(stderr, "ryxlate pseudo: %s\n", error.c_str());
    return kExitUsage;
  }
  // Findings go to standard error, so standard output carries nothing but the path.
  PrintFindings(std::cerr, findings, false);
  std::printf("%s\n", path.c_str());
  // The file is already in place here, so a failing status caused by findings does not mean that
  // nothing was written.
  return FindingsExitStatus(findings, true);
}

}  // namespace

// A const object at namespace scope is local to its file by default; extern makes it visible to
// the code that links against it.
extern const Command kPseudoCommand = {
    kCommand,
    "write a pseudo-translated bundle from the reference",
    {"--resources DIR [--locale LOCALE] [--expand PERCENT] APP"},
    "Writes DIR/APP_LOCALE.properties (LOCALE \"qps\" unless given), a\n"
    "bundle whose texts are APP's reference texts (APP.properties, else\n"
    "APP_en.properties, else the English dictionary) with accented\n"
    "look-alike letters, in brackets, padded with \"~\" to PERCENT more\n"
    "characters (default 30). Placeholders (%0, {1}, %s, %5.2f, %d:2)\n"
    "and the escapes %% and {{ are kept as they are. Run a host in\n"
    "LOCALE to see hard-coded texts (plain), cut texts (no closing\n"
    "bracket) and room for longer translations.\n"
    "\n"
    "The file is replaced in one step; a file of that name that this\n"
    "command did not write is never replaced. Prints the path written.\n",
    {{"--resources", "DIR", "the tree to read and write into",
      ValueCompletion::kDirectory},
     {"--locale", "LOCALE", "the locale of the bundle (default qps)"},
     {"--expand", "PERCENT",
      "how much longer the texts get, 0 to 1000 (default 30)"}},
    "Exit 0 when every text was written, 1 when the reference has\n"
    "problems or keys a bundle cannot hold (reported on standard\n"
    "error), 2 on bad arguments or when nothing can be written.\n",
    RunPseudo};

}  // namespace ryxtool
