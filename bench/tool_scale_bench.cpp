// SPDX-License-Identifier: Apache-2.0
// The tool's commands at scale: stats, export, check --resources and import
// on one application whose files hold N entries, and on a tree of M files,
// each at two sizes. Each row runs the built tool as a process (standard
// output to /dev/null) and keeps the fastest of a few runs; the table after
// the rows gives, per command and shape, the ratio of the times over the
// ratio of the sizes, which stays near 1 when a command is linear in its
// input.
//
//   tool_scale_bench [--ryx_entries=100000,1000000] [--ryx_files=2000,20000]
//                    [--ryx_runs=3] [--ryx_check=1.3] [benchmark flags]
//
// With --ryx_check=LIMIT the program exits 1 when a ratio exceeds LIMIT.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::vector<long> g_entries = {100000, 1000000};
std::vector<long> g_files = {2000, 20000};
int g_runs = 3;
double g_limit = 0;
std::string g_root;

// The fastest run of each row: (command, shape) -> size -> seconds.
std::map<std::pair<std::string, std::string>, std::map<long, double>> g_times;

void Write(const std::string& path, const std::string& content) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

std::string PoHeader(const std::string& app) {
  return "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: " + app +
         "\\n\"\n\"Language: fr\\n\"\n"
         "\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
}

// One bundle application "Big": its reference and French file of `n`
// entries each, and two PO files that each change every French text.
std::string MakeFile(long n) {
  const std::string dir = g_root + "/file-" + std::to_string(n);
  std::string reference, french, a = PoHeader("Big"), b = a;
  for (long i = 0; i < n; ++i) {
    const std::string k = "Key." + std::to_string(i);
    const std::string v = std::to_string(i);
    reference += k + "=Text number " + v + "\n";
    french += k + "=Texte " + v + "\n";
    a += "msgctxt \"" + k + "\"\nmsgid \"Text number " + v + "\"\nmsgstr \"a " +
         v + "\"\n\n";
    b += "msgctxt \"" + k + "\"\nmsgid \"Text number " + v + "\"\nmsgstr \"b " +
         v + "\"\n\n";
  }
  Write(dir + "/res/Big.properties", reference);
  Write(dir + "/res/Big_fr.properties", french);
  Write(dir + "/a.po", a);
  Write(dir + "/b.po", b);
  return dir;
}

// A tree of `m` files of five entries: m/20 bundle applications B0... with a
// default file and nine locales, and m/20 dictionary applications D0... in
// ten language directories. The PO files change B0's French texts.
std::string MakeTree(long m) {
  const std::string dir = g_root + "/tree-" + std::to_string(m);
  const char* locales[] = {"en", "fr", "de", "es", "it",
                           "nl", "pt", "sv", "da", "fi"};
  for (long app = 0; app < m / 20; ++app) {
    const std::string a = std::to_string(app);
    for (const char* l : locales) {
      std::string bundle, lang = "Charset UTF-8\n\n";
      for (int k = 0; k < 5; ++k) {
        bundle += "K" + std::to_string(k) + "=t " + l + "\n";
        lang += "Key K" + std::to_string(k) + "\nValue t " + l + "\n";
      }
      const std::string lc = l;
      std::string upper = lc;
      for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
      Write(dir + "/res/B" + a + (lc == "en" ? std::string() : "_" + lc) +
                ".properties",
            bundle);
      Write(dir + "/res/" + upper + "/D" + a + ".lang", lang);
    }
  }
  std::string a = PoHeader("B0"), b = a;
  for (int k = 0; k < 5; ++k) {
    const std::string key = "K" + std::to_string(k);
    a += "msgctxt \"" + key + "\"\nmsgid \"t en\"\nmsgstr \"a\"\n\n";
    b += "msgctxt \"" + key + "\"\nmsgid \"t en\"\nmsgstr \"b\"\n\n";
  }
  Write(dir + "/a.po", a);
  Write(dir + "/b.po", b);
  return dir;
}

// Runs the tool with `args` in `dir`; its exit status.
int RunTool(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {RYX_TOOL_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string cwd = fs::current_path().string();
  fs::current_path(dir);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
  fs::current_path(cwd);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Command {
  const char* name;
  // The arguments for one run (`run` counts from 0), for application `app`.
  std::vector<std::string> (*args)(const std::string& app, int run);
};

const Command kCommands[] = {
    {"stats",
     [](const std::string&, int) {
       return std::vector<std::string>{"stats", "--resources", "res"};
     }},
    {"export",
     [](const std::string& app, int) {
       return std::vector<std::string>{"export",   "--resources", "res",
                                       "--format", "po",          "-o",
                                       "out.po",   app,           "fr"};
     }},
    {"check",
     [](const std::string&, int) {
       return std::vector<std::string>{"check", "--resources", "res"};
     }},
    {"import",
     [](const std::string& app, int run) {
       return std::vector<std::string>{
           "import", "--resources", "res", "--format",
           "po",     app,           "fr",  run % 2 == 0 ? "a.po" : "b.po"};
     }},
};

void Register(const Command& command, const std::string& shape, long size,
              const std::string& dir, const std::string& app) {
  const std::string name = std::string("tool/") + command.name + "/" + shape +
                           "/" + std::to_string(size);
  benchmark::RegisterBenchmark(
      name.c_str(),
      [command, shape, size, dir, app](benchmark::State& state) {
        static std::map<std::string, int> runs;  // per directory, for import
        for (auto _ : state) {
          double best = 1e300;
          for (int r = 0; r < g_runs; ++r) {
            const auto start = std::chrono::steady_clock::now();
            const int status = RunTool(dir, command.args(app, runs[dir]++));
            const double seconds = std::chrono::duration<double>(
                                       std::chrono::steady_clock::now() - start)
                                       .count();
            if (status != 0 && status != 1) {
              state.SkipWithError("the command failed");
              return;
            }
            best = std::min(best, seconds);
          }
          state.SetIterationTime(best);
          g_times[{command.name, shape}][size] = best;
        }
      })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

std::vector<long> ParseSizes(const char* text) {
  std::vector<long> sizes;
  for (const char* p = text; *p != 0;) {
    char* end = nullptr;
    sizes.push_back(std::strtol(p, &end, 10));
    p = *end == ',' ? end + 1 : end;
    if (end == p && *p != 0) break;
  }
  return sizes;
}

// Our flags out of argv, the rest left for the benchmark library.
void TakeFlags(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&a](const char* flag) -> const char* {
      const std::string prefix = std::string(flag) + "=";
      return a.compare(0, prefix.size(), prefix) == 0
                 ? a.c_str() + prefix.size()
                 : nullptr;
    };
    if (const char* v = value("--ryx_entries")) {
      g_entries = ParseSizes(v);
    } else if (const char* v2 = value("--ryx_files")) {
      g_files = ParseSizes(v2);
    } else if (const char* v3 = value("--ryx_runs")) {
      g_runs = std::max(1, std::atoi(v3));
    } else if (const char* v4 = value("--ryx_check")) {
      g_limit = std::atof(v4);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
}

// The table of ratios; false when one exceeds the limit (if any).
bool PrintRatios() {
  bool within = true;
  std::printf("\n%-8s %-6s %10s %10s %10s %10s %11s %12s\n", "command", "shape",
              "small", "large", "t small", "t large", "time ratio",
              "/size ratio");
  for (const auto& [row, times] : g_times) {
    if (times.size() < 2) continue;
    const auto small = *times.begin();
    const auto large = *times.rbegin();
    const double sizeRatio =
        static_cast<double>(large.first) / static_cast<double>(small.first);
    const double timeRatio = large.second / small.second;
    const double over = timeRatio / sizeRatio;
    const bool ok = g_limit <= 0 || over <= g_limit;
    within = within && ok;
    std::printf("%-8s %-6s %10ld %10ld %9.3fs %9.3fs %11.2f %11.2f%s\n",
                row.first.c_str(), row.second.c_str(), small.first, large.first,
                small.second, large.second, timeRatio, over,
                g_limit > 0 ? (ok ? "  ok" : "  OVER") : "");
  }
  if (g_limit > 0) {
    std::printf("target: time ratio / size ratio <= %.2f: %s\n", g_limit,
                within ? "met" : "NOT met");
  }
  return within;
}

}  // namespace

int main(int argc, char** argv) {
  TakeFlags(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::string pattern =
      (fs::temp_directory_path() / "ryxlate-tool-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  g_root = pattern;
  for (const long n : g_entries) {
    const std::string dir = MakeFile(n);
    for (const Command& c : kCommands) Register(c, "file", n, dir, "Big");
  }
  for (const long m : g_files) {
    const std::string dir = MakeTree(m);
    for (const Command& c : kCommands) Register(c, "tree", m, dir, "B0");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const bool within = PrintRatios();
  std::error_code ignored;
  fs::remove_all(g_root, ignored);
  return within ? 0 : 1;
}
