// ryxlate: the command-line tool for developers and translators of hosts.
//
//   ryxlate get [--resources DIR] APP LOCALE KEY...
//   ryxlate --version
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RyXlate.h"

namespace {

// Dispatches on the first argument: main answers help and version requests itself and hands the
// words after `get` to RunGet. RunGet asks one CRyXlate translator for the keys in order, printing
// results to standard output and complaints to standard error.
constexpr int kExitFine = 0;
constexpr int kExitProblems = 1;
constexpr int kExitUsage = 2;

void PrintUsage(std::FILE* out) {
  std::fputs(
      "usage: ryxlate get [--resources DIR] APP LOCALE KEY...\n"
      "       ryxlate --version\n"
      "\n"
      "get   prints the text of each KEY for the application APP in LOCALE\n"
      "      (such as fr or fr-CA) as a host would get it: bundles first,\n"
      "      then dictionary files. Exit 1 when a key has no text.\n",
      out);
}

int RunGet(const std::vector<std::string>& args) {
  std::size_t i = 0;
  std::string resources;
  if (i < args.size() && args[i] == "--resources") {
    if (i + 1 >= args.size()) {
      std::fputs("ryxlate get: --resources needs a directory\n", stderr);
      return kExitUsage;
    }
    resources = args[i + 1];
    i += 2;
  }
  // Here i is 0, or 2 after --resources DIR, so at least three more words must follow; with the
  // option, five in all.
  if (args.size() < i + 3) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  // An empty DIR counts as none given: the library is then not told of a directory.
  if (!resources.empty() && !CRyXlate::SetResourceDirectory(resources.c_str())) {
    std::fprintf(stderr, "ryxlate get: cannot use resource directory %s\n",
                 resources.c_str());
    return kExitUsage;
  }
  const std::string& app = args[i];
  const std::string& locale = args[i + 1];
  CRyXlate* translator = CRyXlate::GetBundle(app.c_str(), locale.c_str());
  if (translator == nullptr) {
    std::fputs("ryxlate get: the application name must not be empty\n", stderr);
    return kExitUsage;
  }
  // A key without text sets the status to 1, but the loop still answers the keys after it.
  int status = kExitFine;
  for (std::size_t k = i + 2; k < args.size(); ++k) {
    const char* text = translator->Translate(args[k].c_str());
    if (text != nullptr) {
      std::printf("%s=%s\n", args[k].c_str(), text);
    } else {
      std::printf("%s: no text\n", args[k].c_str());
      status = kExitProblems;
    }
  }
  translator->Release();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    // Running with no arguments is a usage error, on standard error with status 2; help that was
    // asked for goes to standard output with status 0.
    PrintUsage(args.empty() ? stderr : stdout);
    return args.empty() ? kExitUsage : kExitFine;
  }
  if (args[0] == "--version") {
    std::puts(getProductVersion());
    return kExitFine;
  }
  if (args[0] == "get") {
    return RunGet(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  std::fprintf(stderr, "ryxlate: unknown command '%s'\n", args[0].c_str());
  PrintUsage(stderr);
  return kExitUsage;
}
