// SPDX-License-Identifier: Apache-2.0
// The plural bundle of the benchmarks: resources/BenchPlural_pl.properties,
// whose keys each have the Polish forms [one], [few], [many] and [other].
#ifndef RYX_BENCH_PLURAL_DATA_H_
#define RYX_BENCH_PLURAL_DATA_H_

#include <cstddef>

#include "data_files.h"

namespace ryxbench {

inline constexpr std::size_t kPluralKeys = 1000;
inline constexpr const char* kPluralBundle = "BenchPlural";
inline constexpr const char* kPluralLocale = "pl";
// The forms every key of the plural bundle has.
inline constexpr const char* kPluralForms[] = {"one", "few", "many", "other"};

// Writes the plural bundle (the first kPluralKeys keys of MakeKeys). False,
// after printing why, when it cannot be written.
bool WritePluralBundle(const DataPaths& paths);

}  // namespace ryxbench

#endif  // RYX_BENCH_PLURAL_DATA_H_
