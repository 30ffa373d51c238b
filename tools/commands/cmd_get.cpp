// SPDX-License-Identifier: Apache-2.0
// ryxlate get: the texts of keys as a host gets them, from one translator or,
// with --fallback, key by key along the chain of libRyXlatePlus; with
// --count, the plural form for a count.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "RyXlatePlus.h"
#include "RyXlateRef.h"
#include "cli/commands.h"
#include "rules/log_text.h"

namespace ryxtool {
namespace {

// A whole decimal number, with an optional "-", that fits a long long.
std::optional<long long> ParseCount(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

int RunGet(const Invocation& in) {
  if (in.Arguments().size() < 2) {
    return UsageError("get", "needs APP and at least one KEY");
  }
  std::optional<long long> count;
  if (const std::string* given = in.Value("--count")) {
    count = ParseCount(*given);
    if (!count)
      return UsageError("get",
                        "--count needs a whole number, not '" + *given + "'");
  }
  // "get APP KEY" and "get APP - KEY..." take the user's locale, read here
  // so that a re-run with --resources sees the same one.
  Args args = in.Arguments();
  if (args.size() == 2) args.insert(args.begin() + 1, "-");
  if (args[1] == "-") args[1] = ryx::LocaleFromEnvironment();
  if (!in.context().resourcesGiven) {
    if (const std::string* dir = in.Value("--resources")) {
      return RerunWithResources("get", *dir, args,
                                in.OptionsExcept("--resources"));
    }
    // A directory the library's search finds is served by a child too, so
    // that the library's log stays out of the user's directories.
    const int status =
        RerunWithFoundResources("get", args, in.OptionsExcept("--resources"));
    if (status >= 0) return status;
  }
  const std::string& app = args[0];
  const std::string& locale = args[1];
  if (app.empty()) return UsageError("get", "the application name is empty");

  // Without --fallback: the one translator a host gets.
  ryx::XlateRef translator;
  std::optional<ryx::FallbackTranslator> chain;
  if (in.Has("--fallback")) {
    chain.emplace(app.c_str(), locale.c_str());
  } else {
    translator =
        ryx::XlateRef::Adopt(CRyXlate::GetBundle(app.c_str(), locale.c_str()));
    if (!translator) {
      return UsageError("get",
                        "the library gave no translator for '" + app + "'");
    }
  }
  auto textOf = [&](const char* key) -> const char* {
    if (chain)
      return count ? chain->TranslatePlural(key, *count)
                   : chain->Translate(key);
    return count ? ryx::TranslatePlural(translator.get(), key, *count)
                 : translator->Translate(key);
  };

  int status = kExitFine;
  for (std::size_t k = 2; k < args.size(); ++k) {
    const std::string& key = args[k];
    if (const char* text = textOf(key.c_str())) {
      std::printf("%s=%s\n", key.c_str(), text);
    } else {
      std::fflush(stdout);
      std::fprintf(stderr, "ryxlate get: no text for %s\n",
                   ryx::LogText(key).c_str());
      status = kExitProblems;
    }
  }
  if (status != kExitFine) {
    const std::string hint = NoResourcesHint(in.context());
    if (!hint.empty()) std::fprintf(stderr, "ryxlate get: %s\n", hint.c_str());
  }
  return status;
}

}  // namespace

extern const Command kGetCommand = {
    "get",
    "the texts of keys as a host gets them",
    {"[--resources DIR] [--fallback] [--count N] APP LOCALE KEY...",
     "[--resources DIR] [--fallback] [--count N] APP KEY"},
    "Prints KEY=TEXT for each KEY as a host program APP gets it for\n"
    "LOCALE (such as fr, fr-CA or fr_CA; \"\" means en): from the\n"
    "\".properties\" bundle that serves the locale, else from the\n"
    "\".lang\" dictionary files (falling back to English).\n"
    "With two arguments they are APP and KEY; with three or more the\n"
    "second is LOCALE. LOCALE \"-\", or none, is the user's locale as\n"
    "ryx::LocaleFromEnvironment reads it (LANGUAGE, LC_ALL,\n"
    "LC_MESSAGES, LANG, in gettext's order; C and POSIX mean en).\n",
    {kLookupResourcesOption,
     {"--fallback", nullptr,
      "key by key, as libRyXlatePlus's FallbackTranslator gets it: from the "
      "locale's bundle, its parent locales' bundles, the default bundle, the "
      "language's dictionary files or English, the first that has the key"},
     {"--count", "N",
      "the plural form of each KEY for the count N, as ryx::TranslatePlural "
      "picks it: KEY[N] (0 to 99), KEY[category] by the language's CLDR "
      "rules, KEY[other], then KEY"}},
    "Exit 1 when a key has no text (reported on standard error).\n",
    RunGet};

}  // namespace ryxtool
