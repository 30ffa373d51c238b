// SPDX-License-Identifier: Apache-2.0
// The benchmark data: message keys and their texts in several locales.
//
// Everything is derived from fixed seeds, so the data generator and the
// benchmark process compute the same keys and texts without reading them
// back from disk.
#ifndef RYX_BENCH_DATA_MODEL_H_
#define RYX_BENCH_DATA_MODEL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ryxbench {

// The two key-set sizes; the small set is the first kSmallKeys of the large.
inline constexpr std::size_t kSmallKeys = 1000;
inline constexpr std::size_t kLargeKeys = 100000;

// Number of ".properties" files in the directory of the resource-scan run.
inline constexpr std::size_t kScanFiles = 10000;

// A locale of the data: its code in bundle file names and gettext
// directories, the upper-case directory of the dictionary files, and its
// display name.
struct Locale {
  const char* code;
  const char* dictionaryDir;
  const char* longName;
};

// Every locale written for the small set.
const std::vector<Locale>& SmallLocales();
// The locales written for the large set (a subset, to keep the data small).
const std::vector<Locale>& LargeLocales();
// The locale every lookup benchmark reads.
inline constexpr const char* kLookupLocale = "fr";

// The first `count` keys: dotted names of two to five words such as
// "settings.network.proxyHost", 8 to 64 bytes, distinct ignoring ASCII case.
std::vector<std::string> MakeKeys(std::size_t count);

// The text of key number `index` in `locale`: 10 to 200 bytes of UTF-8 words
// in the locale's script, with no leading or trailing white space and none of
// the characters that need escaping in any of the formats written.
std::string MakeText(const char* locale, std::size_t index);

// `count` keys that are in no file, shaped like the real ones.
std::vector<std::string> MakeMissingKeys(std::size_t count);

// A fixed pseudo-random permutation of 0 .. count - 1.
std::vector<std::size_t> MakeKeyOrder(std::size_t count, uint64_t seed);

// The bundle and dictionary application names of a key-set size.
std::string BundleName(std::size_t keys);      // "BenchS" or "BenchL"
std::string DictionaryName(std::size_t keys);  // "DictS" or "DictL"
std::string GettextDomain(std::size_t keys);   // "bench_s" or "bench_l"
std::string IcuDir(std::size_t keys);          // "s" or "l"

// Bumped whenever the generated files change, so stale data is rewritten.
inline constexpr int kDataVersion = 2;

}  // namespace ryxbench

#endif  // RYX_BENCH_DATA_MODEL_H_
