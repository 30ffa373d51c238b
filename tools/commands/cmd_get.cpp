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

// The options a re-run with --resources passes on.
std::vector<std::string> OptionsToPass(const ParsedArgs& p) {
  std::vector<std::string> options;
  if (p.fallback) options.push_back("--fallback");
  if (p.hasCount) {
    options.push_back("--count");
    options.push_back(p.count);
  }
  return options;
}

}  // namespace

int RunGet(const Args& args, const ToolContext& context) {
  const ParsedArgs p =
      ParseArgs(args, {"--resources", "--fallback", "--count"});
  if (!p.error.empty()) return UsageError("get", p.error);
  if (p.help) {
    std::fputs(HelpText("get"), stdout);
    return kExitFine;
  }
  if (p.positional.size() < 3) {
    return UsageError("get", "needs APP, LOCALE and at least one KEY");
  }
  std::optional<long long> count;
  if (p.hasCount) {
    count = ParseCount(p.count);
    if (!count)
      return UsageError("get",
                        "--count needs a whole number, not '" + p.count + "'");
  }
  if (p.hasResources && !context.resourcesGiven) {
    return RerunWithResources("get", p.resources, p.positional,
                              OptionsToPass(p));
  }
  if (!context.resourcesGiven) {
    const int status =
        RerunWithFoundResources("get", p.positional, OptionsToPass(p));
    if (status >= 0) return status;
  }
  const std::string& app = p.positional[0];
  const std::string& locale = p.positional[1];
  if (app.empty()) return UsageError("get", "the application name is empty");

  // Without --fallback: the one translator a host gets.
  ryx::XlateRef translator;
  std::optional<ryx::FallbackTranslator> chain;
  if (p.fallback) {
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
  for (std::size_t k = 2; k < p.positional.size(); ++k) {
    const std::string& key = p.positional[k];
    if (const char* text = textOf(key.c_str())) {
      std::printf("%s=%s\n", key.c_str(), text);
    } else {
      std::fflush(stdout);
      std::fprintf(stderr, "ryxlate get: no text for %s\n", key.c_str());
      status = kExitProblems;
    }
  }
  if (status != kExitFine) {
    if (const std::string hint = NoResourcesHint(context); !hint.empty())
      std::fprintf(stderr, "ryxlate get: %s\n", hint.c_str());
  }
  return status;
}

}  // namespace ryxtool
