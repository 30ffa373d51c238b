// SPDX-License-Identifier: Apache-2.0
// The table of ratios, ours over each peer, printed after the benchmarks.
//
// ResultCollector is the console reporter of the run; it also keeps every
// result so that PrintRatioTable can compare figures of the same run.
#ifndef RYX_BENCH_RATIO_TABLE_H_
#define RYX_BENCH_RATIO_TABLE_H_

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "world.h"

namespace ryxbench {

// One measured benchmark: wall-clock nanoseconds per operation (for a run
// with several threads: wall time over the operations of all threads), the
// fastest of its repetitions.
struct Result {
  double nsPerOp = 0;
  // CPU nanoseconds per operation, summed over the threads.
  double cpuNsPerOp = 0;
};

class ResultCollector : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  ResultCollector();
  void ReportRuns(const std::vector<Run>& runs) override;
  // The result of `name` run with `threads` threads, or null.
  const Result* find(const std::string& name, int threads = 1) const;

 private:
  std::map<std::string, Result> m_Results;
  std::set<std::string> m_Fastest;  // keys whose "min" aggregate arrived
};

// Bytes one operation of a benchmark reads (for MB/s); set at registration.
void SetBytesPerOp(const std::string& name, double bytes);

// Thread counts of the scaling benchmarks: 1, 2, 4 and every core.
std::vector<int> ScalingThreads();

// Prints the machine, the ratio table, the memory figures and the list of
// missed targets as Markdown.
void PrintRatioTable(const ResultCollector& results, const World& world,
                     std::ostream& out);

}  // namespace ryxbench

#endif  // RYX_BENCH_RATIO_TABLE_H_
