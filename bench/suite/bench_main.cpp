// SPDX-License-Identifier: Apache-2.0
// ryx_bench --ryx_data=DIR [--ryx_table=FILE] [benchmark flags]: loads the
// data written by ryx_bench_data into our translators and every peer, runs
// the benchmarks and prints the table of ratios of this run (also into FILE).
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "benchmarks.h"
#include "ratio_table.h"
#include "world.h"

namespace {

// Takes "--NAME=VALUE" out of the arguments and returns VALUE; "" when the
// flag is not there.
std::string TakeFlag(const std::string& name, int& argc, char** argv) {
  const std::string prefix = "--" + name + "=";
  std::string value;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
      value = argv[i] + prefix.size();
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data = TakeFlag("ryx_data", argc, argv);
  std::string table = TakeFlag("ryx_table", argc, argv);
  benchmark::Initialize(&argc, argv);
  if (data.empty()) {
    std::cerr << "usage: ryx_bench --ryx_data=DIR [--ryx_table=FILE] "
                 "[benchmark flags]\n";
    return 2;
  }
  if (!ryxbench::BuildWorld(data)) return 1;
  ryxbench::World& world = ryxbench::TheWorld();
  ryxbench::RegisterLookupBenchmarks(world);
  ryxbench::RegisterThreadBenchmarks(world);
  ryxbench::RegisterGettingBenchmarks(world);
  ryxbench::RegisterLoadingBenchmarks(world);
  ryxbench::RegisterInsertBenchmarks();
  ryxbench::RegisterAnatomyBenchmarks(world);
  ryxbench::RegisterCollidingBenchmarks(world);
  ryxbench::RegisterPluralBenchmarks(world);
  ryxbench::RegisterLogBenchmarks();

  ryxbench::ResultCollector results;
  benchmark::RunSpecifiedBenchmarks(&results);
  ryxbench::PrintRatioTable(results, world, std::cout);
  if (!table.empty()) {
    std::ofstream file(table);
    ryxbench::PrintRatioTable(results, world, file);
  }
  benchmark::Shutdown();
  return 0;
}
