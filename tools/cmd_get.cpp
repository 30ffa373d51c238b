// ryxlate get: the texts of keys as a host gets them.
#include <cstdio>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "commands.h"

namespace ryxtool {

// Looks up each requested key through one translator taken from the library and prints KEY=TEXT on
// standard output. A key with no text is named on standard error and turns the exit status into
// kExitProblems, but the loop still goes on to the remaining keys.
int RunGet(const Args& args, const ToolContext& context) {
  const ParsedArgs p = ParseArgs(args, {"--resources"});
  if (!p.error.empty()) return UsageError("get", p.error);
  if (p.help) {
    std::fputs(HelpText("get"), stdout);
    return kExitFine;
  }
  if (p.positional.size() < 3) {
    return UsageError("get", "needs APP, LOCALE and at least one KEY");
  }
  if (p.hasResources && !context.resourcesGiven) {
    return RerunWithResources("get", p.resources, p.positional);
  }
  const std::string& app = p.positional[0];
  const std::string& locale = p.positional[1];
  if (app.empty()) return UsageError("get", "the application name is empty");
  const ryx::XlateRef translator =
      ryx::XlateRef::Adopt(CRyXlate::GetBundle(app.c_str(), locale.c_str()));
  if (!translator) {
    return UsageError("get", "the library gave no translator for '" + app + "'");
  }
  int status = kExitFine;
  for (std::size_t k = 2; k < p.positional.size(); ++k) {
    const std::string& key = p.positional[k];
    if (const char* text = translator->Translate(key.c_str())) {
      std::printf("%s=%s\n", key.c_str(), text);
    } else {
      // Standard output may be buffered while standard error is not, so the flush keeps both in
      // key order when they share a terminal.
      std::fflush(stdout);
      std::fprintf(stderr, "ryxlate get: no text for %s\n", key.c_str());
      status = kExitProblems;
    }
  }
  return status;
}

}  // namespace ryxtool
