// SPDX-License-Identifier: Apache-2.0
// ryxlate: the command-line tool for developers and translators of the
// programs that use libRyXlate. See `ryxlate --help`.
#include "RyXlate.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/help.h"
#include "exchange/atomic_file.h"

using ryxtool::Args;

namespace {

void PrintOverview(std::FILE* to) {
  std::fputs(ryxtool::OverviewHelp(ryxtool::Commands()).c_str(), to);
}

int Dispatch(const std::string& name, const Args& rest,
             const ryxtool::ToolContext& context) {
  if (const ryxtool::Command* command = ryxtool::FindCommand(name))
    return ryxtool::RunCommand(*command, rest, context);
  std::fprintf(stderr, "ryxlate: unknown command '%s'\n", name.c_str());
  PrintOverview(stderr);
  return ryxtool::kExitUsage;
}

// The child of --resources: "__resources DIR COMMAND ARG...". Points the
// library at DIR before its first lookup, so that the dictionary side takes
// DIR as its base too, then runs the command.
// "__found DIR HOW COMMAND ARG...": the same for a directory the parent's
// library search found, HOW telling how.
int RunWithResources(const Args& args, bool found = false) {
  if (args.size() < (found ? 3u : 2u)) return ryxtool::kExitUsage;
  if (!CRyXlate::SetResourceDirectory(args[0].c_str())) {
    std::fprintf(stderr,
                 "ryxlate: the library refused the resource directory %s\n",
                 args[0].c_str());
    return ryxtool::kExitUsage;
  }
  // The private root's "log" is the directory RYXLATE_LOG_DIR names.
  const char* logDir = std::getenv("RYXLATE_LOG_DIR");
  g_LogFile = logDir != nullptr && *logDir != '\0';
  ryxtool::ToolContext context;
  context.resourcesGiven = true;
  context.resourcesDir = args[0];
  const std::size_t command = found ? 2 : 1;
  if (found) context.resourcesHow = args[1];
  return Dispatch(args[command], Args(args.begin() + command + 1, args.end()),
                  context);
}

int Main(const Args& args) {
  if (args.empty()) {
    PrintOverview(stderr);
    return ryxtool::kExitUsage;
  }
  const std::string& command = args[0];
  const Args rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    const ryxtool::Command* about =
        rest.empty() ? nullptr : ryxtool::FindCommand(rest[0]);
    if (about != nullptr) {
      std::fputs(ryxtool::CommandHelp(*about).c_str(), stdout);
    } else {
      PrintOverview(stdout);
    }
    return ryxtool::kExitFine;
  }
  if (command == "--version") {
    // The tool's own name and version first, as command-line tools print
    // them, then the banner of the library it runs with.
    std::printf("ryxlate %s\n%s\n", RYXLATE_VERSION_STRING,
                getProductVersion());
    return ryxtool::kExitFine;
  }
  if (command == "__resources") return RunWithResources(rest);
  if (command == "__found") return RunWithResources(rest, true);
  // Writes the bash completion script (completion/ryxlate.bash).
  if (command == "__completion") {
    std::fputs(ryxtool::BashCompletion(ryxtool::Commands()).c_str(), stdout);
    return ryxtool::kExitFine;
  }
  return Dispatch(command, rest, ryxtool::ToolContext());
}

}  // namespace

int main(int argc, char** argv) {
  // The library's log is a host's: the tool writes none of it here. Only a
  // child run in a private root logs, into that root, when RYXLATE_LOG_DIR
  // names where the log goes (see RunWithResources).
  g_LogFile = false;
#ifdef __GLIBC__
  // A command holds whole files of up to millions of entries and frees
  // them file by file. Large blocks taken from the heap and kept there when
  // freed are reused for the next file, where blocks of their own would be
  // mapped and faulted in anew each time (docs/benchmarks.md: a quarter
  // less time on a file of a million entries, and linear in its size).
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
  int status = Main(Args(argv + 1, argv + argc));
  // Gives back the dictionary cache's translators, so that the tool leaves
  // nothing behind it.
  CRyXlate::FreeCache();
  // Output lost on its way (a full disk, a closed pipe) is a failure of the
  // command, whatever it found.
  std::string error;
  if (!ryxtool::FinishStandardOutput(error)) {
    if (!error.empty()) std::fprintf(stderr, "ryxlate: %s\n", error.c_str());
    status = ryxtool::kExitUsage;
  }
  return status;
}
