// SPDX-License-Identifier: Apache-2.0
#include "plural_data.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "data_model.h"

namespace ryxbench {

// Writes the plural bundle, one line per key and form, such as "menu.file[few]=text few". The form
// at the end of the text makes the four texts of a key differ. The words come from kLookupLocale,
// not from the bundle's own locale.
bool WritePluralBundle(const DataPaths& paths) {
  const std::string path = paths.resources() + "/" + kPluralBundle + "_" +
                           kPluralLocale + ".properties";
  std::filesystem::create_directories(paths.resources());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::vector<std::string> keys = MakeKeys(kPluralKeys);
  out << "# Benchmark plural bundle, locale " << kPluralLocale << "\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (const char* form : kPluralForms) {
      out << keys[i] << '[' << form << "]=" << MakeText(kLookupLocale, i) << ' '
          << form << '\n';
    }
  }
  // Closing flushes the buffer, so the check below also catches a write that fails only now.
  out.close();
  if (!out) {
    std::cerr << "ryx_bench_data: cannot write " << path << "\n";
    return false;
  }
  return true;
}

}  // namespace ryxbench
