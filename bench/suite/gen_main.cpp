// SPDX-License-Identifier: Apache-2.0
// ryx_bench_data DIR: writes the benchmark data into DIR, unless DIR already
// holds data of the current version ("--force" rewrites it).
#include <cstring>
#include <iostream>

#include "data_files.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: ryx_bench_data DIR [--force]\n";
    return 2;
  }
  ryxbench::DataPaths paths(argv[1]);
  bool force = argc > 2 && std::strcmp(argv[2], "--force") == 0;
  if (!force && ryxbench::DataIsCurrent(paths)) {
    std::cout << "ryx_bench_data: data in " << paths.root() << " is current\n";
    return 0;
  }
  std::cout << "ryx_bench_data: writing data into " << paths.root() << "\n";
  return ryxbench::WriteAllData(paths) ? 0 : 1;
}
