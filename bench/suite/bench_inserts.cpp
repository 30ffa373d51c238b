// SPDX-License-Identifier: Apache-2.0
// Positional inserts against fmt::format, typed inserts against snprintf.
#include <fmt/format.h>

#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string>

#include "benchmarks.h"
#include "dictionary/real_xlate.h"

namespace ryxbench {
namespace {

// Three arguments for the three placeholders; the count 3 passed to Insert below must stay equal
// to this array's length. The array itself is const, which is why the calls cast it to const
// char**.
const char* const kArgs[] = {"quarterly-report-2024.pdf",
                             "/home/operator/documents/archive",
                             "permission denied"};
const char kPositional[] = "File %0 could not be copied to %1: %2";
// With kDisk, 1234, 56.78 and kFolder, snprintf makes "/dev/sdb1 holds 1234 files of 56.78 MB in
// /var/lib/archive", 58 characters, which fits the 256-byte buffers. The arguments must keep this
// order and these types, as varargs are not converted to match the template.
const char kTyped[] = "%s holds %d files of %.2f MB in %s";
const char kDisk[] = "/dev/sdb1";
const char kFolder[] = "/var/lib/archive";

// InsertVariableVA takes a va_list, which only a variadic function can start, so this wrapper
// turns plain arguments into one. It ends the list before returning, as every va_start requires.
void InsertVariableVAOf(char* buffer, std::size_t size, const char* templ,
                        ...) {
  va_list args;
  va_start(args, templ);
  CRyXlate::InsertVariableVA(buffer, size, templ, args);
  va_end(args);
}

}  // namespace

void RegisterInsertBenchmarks() {
  Register("insert/real_insert", [](benchmark::State& state) {
    for (auto _ : state) {
      // A new string in each iteration keeps the cost of allocating the result in the measurement;
      // the "reused" variants declare it outside the loop to leave that out.
      std::string out;
      CRealRyXlate::Insert(out, kPositional, 3,
                           const_cast<const char**>(kArgs));
      benchmark::DoNotOptimize(out.data());
    }
  });
  Register("insert/fmt_format", [](benchmark::State& state) {
    for (auto _ : state) {
      std::string out = fmt::format("File {} could not be copied to {}: {}",
                                    kArgs[0], kArgs[1], kArgs[2]);
      benchmark::DoNotOptimize(out.data());
    }
  });
  Register("insert/real_insert_reused", [](benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
      CRealRyXlate::Insert(out, kPositional, 3,
                           const_cast<const char**>(kArgs));
      benchmark::DoNotOptimize(out.data());
    }
  });
  Register("insert/fmt_format_to_reused", [](benchmark::State& state) {
    std::string out;
    for (auto _ : state) {
      // format_to appends through the back inserter, so without clear() the text would grow with
      // every iteration. Clearing keeps the capacity, and later rounds need no new allocation.
      out.clear();
      fmt::format_to(std::back_inserter(out),
                     "File {} could not be copied to {}: {}", kArgs[0],
                     kArgs[1], kArgs[2]);
      benchmark::DoNotOptimize(out.data());
    }
  });
  Register("insert/variable_va", [](benchmark::State& state) {
    char buffer[256];
    for (auto _ : state) {
      InsertVariableVAOf(buffer, sizeof buffer, kTyped, kDisk, 1234, 56.78,
                         kFolder);
      benchmark::DoNotOptimize(buffer);
    }
  });
  Register("insert/snprintf", [](benchmark::State& state) {
    char buffer[256];
    for (auto _ : state) {
      std::snprintf(buffer, sizeof buffer, kTyped, kDisk, 1234, 56.78, kFolder);
      benchmark::DoNotOptimize(buffer);
    }
  });
}

}  // namespace ryxbench
