// SPDX-License-Identifier: Apache-2.0
// ryxlate log's reader on generated logs of 128 MiB and 1 GiB, against the
// floor of one std::getline pass over the same bytes: the same ratio at both
// sizes shows the time linear in the size. The logs are written at the first
// run of a benchmark that needs them, into a temporary directory removed at
// exit, so that a filtered run does not pay for them.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "benchmarks.h"
#include "ratio_table.h"
#include "rules/log_text.h"
#include "view/log_summary.h"

namespace ryxbench {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// A temporary directory of this run, removed with its logs at exit.
class LogDirectory {
 public:
  LogDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ryx-bench-log-XXXXXX")
            .string();
    if (::mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
  }
  ~LogDirectory() {
    std::error_code ignored;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ignored);
  }
  const std::string& path() const { return m_Path; }

 private:
  std::string m_Path;
};

LogDirectory& Directory() {
  static LogDirectory directory;
  return directory;
}

// Writes a log of exactly `bytes` bytes as hosts make them: missing keys of
// 8 bundles and their dictionaries in 12 locales, 1,000 keys (some with
// escaped control characters), between loader messages.
std::string WriteLog(std::size_t bytes) {
  static std::map<std::size_t, std::string> written;
  auto found = written.find(bytes);
  if (found != written.end()) return found->second;
  const std::string path =
      Directory().path() + "/translate-" + std::to_string(bytes) + ".log";
  std::ofstream out(path, std::ios::binary);
  static const char* kLocales[] = {"fr",         "fr_CA", "de",    "de_AT",
                                   "es",         "it",    "pt_BR", "ja",
                                   "zh_Hant_TW", "pl",    "nl",    "sv"};
  unsigned long long state = 42;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(state >> 33);
  };
  std::size_t size = 0;
  std::string line;
  for (;;) {
    const unsigned pick = next();
    const unsigned app = pick % 8;
    const char* locale = kLocales[(pick >> 3) % 12];
    const unsigned key = next() % 1000;
    std::string name = "Message.Key_" + std::to_string(key);
    if (key % 97 == 0) name += "\n\tforged";
    switch (pick % 16) {
      case 0:
        line = "Unrecognized text in FR/App" + std::to_string(app) +
               ".lang at line #" + std::to_string(key) + ": stray text";
        break;
      case 1:
      case 2:
        line = "FR-CA (App" + std::to_string(app) +
               ") key not found: " + ryx::LogText(name);
        break;
      default:
        line = "/opt/product/resources/App" + std::to_string(app) + "_" +
               locale + ".properties key not found: " + ryx::LogText(name);
    }
    line += '\n';
    if (size + line.size() + 1 > bytes) break;
    out << line;
    size += line.size();
  }
  out << std::string(bytes - size - 1, 'x') << '\n';
  written[bytes] = path;
  return path;
}

void RegisterSize(const std::string& label, std::size_t bytes) {
  const std::string summary = "log/summary_" + label;
  const std::string getline = "log/getline_" + label;
  SetBytesPerOp(summary, static_cast<double>(bytes));
  SetBytesPerOp(getline, static_cast<double>(bytes));
  Register(summary, [bytes](benchmark::State& state) {
    const std::string path = WriteLog(bytes);
    for (auto _ : state) {
      ryxtool::LogSummary log;
      std::string error;
      if (!log.ReadFile(path, error)) state.SkipWithError(error.c_str());
      benchmark::DoNotOptimize(log.Records());
    }
  })->Iterations(1);
  Register(getline, [bytes](benchmark::State& state) {
    const std::string path = WriteLog(bytes);
    std::string line;
    for (auto _ : state) {
      std::ifstream in(path);
      std::size_t count = 0;
      while (std::getline(in, line)) count += line.size() + 1;
      benchmark::DoNotOptimize(count);
    }
  })->Iterations(1);
}

}  // namespace

void RegisterLogBenchmarks() {
  RegisterSize("128mib", static_cast<std::size_t>(128 * kMiB));
  RegisterSize("1gib", static_cast<std::size_t>(1024 * kMiB));
}

}  // namespace ryxbench
