// SPDX-License-Identifier: Apache-2.0
// Writes the benchmark data in every format the benchmarks read.
//
// Layout below the data directory:
//   resources/BenchS_fr.properties ...   bundles (ours)
//   lang/FR/DictS.lang ...               dictionary files (ours)
//   gettext/fr/LC_MESSAGES/bench_s.mo    catalogues compiled with msgfmt
//   icu/s/fr.res ...                     bundles compiled with genrb
//   scan/resources/Scan00000_en.properties ...   the resource-scan directory
#ifndef RYX_BENCH_DATA_FILES_H_
#define RYX_BENCH_DATA_FILES_H_

#include <cstddef>
#include <string>

namespace ryxbench {

// Paths of the data files, relative to one data directory.
class DataPaths {
 public:
  explicit DataPaths(std::string root) : m_Root(std::move(root)) {}

  const std::string& root() const { return m_Root; }
  std::string resources() const { return m_Root + "/resources"; }
  std::string properties(std::size_t keys, const char* locale) const;
  // The dictionary base directory, ending in "/".
  std::string langBase() const { return m_Root + "/lang/"; }
  std::string lang(std::size_t keys, const char* dictionaryDir) const;
  std::string gettextBase() const { return m_Root + "/gettext"; }
  // The ICU package directory of a key-set size, ending in "/".
  std::string icuBase(std::size_t keys) const;
  std::string scanResources() const { return m_Root + "/scan/resources"; }
  std::string stamp() const { return m_Root + "/data.stamp"; }

 private:
  std::string m_Root;
};

// True when the data directory holds complete data of this version.
bool DataIsCurrent(const DataPaths& paths);

// Writes all files and compiles the gettext and ICU catalogues. Returns false
// (after printing why) when a file cannot be written or a compiler fails.
bool WriteAllData(const DataPaths& paths);

}  // namespace ryxbench

#endif  // RYX_BENCH_DATA_FILES_H_
