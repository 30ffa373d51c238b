// SPDX-License-Identifier: Apache-2.0
#include "data_files.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "data_model.h"
#include "plural_data.h"

namespace ryxbench {
namespace fs = std::filesystem;

namespace {

// Writes the benchmark keys and texts as bundles, dictionary files, .po files and ICU sources, and
// compiles the last two with msgfmt and genrb. WriteAllData drives the work and writes the stamp
// last; DataIsCurrent reads only that stamp. Fail prints the reason and returns false, so a step
// can return its result directly, and the false travels up through WriteKeySet to WriteAllData,
// which then writes no stamp.
bool Fail(const std::string& what) {
  std::cerr << "ryx_bench_data: " << what << "\n";
  return false;
}

// Runs a shell command; false (with the command quoted) when it fails.
bool Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) return Fail("failed: " + command);
  return true;
}

// Single quotes keep spaces and dollar signs in a path from being interpreted by the shell that
// Run starts.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

// Stream errors stick, so a failed open or write is still visible in Close, after the last flush.
// Callers write without checking and must pass on the result of Close.
class Writer {
 public:
  explicit Writer(const std::string& path) : m_Path(path) {
    fs::create_directories(fs::path(path).parent_path());
    m_Out.open(path, std::ios::binary | std::ios::trunc);
  }
  std::ofstream& out() { return m_Out; }
  bool Close() {
    m_Out.close();
    return m_Out ? true : Fail("cannot write " + m_Path);
  }

 private:
  std::string m_Path;
  std::ofstream m_Out;
};

// A text depends on the key's position, so keys must start at key 0. Both sizes do, which gives
// key 5 the same text in BenchS and BenchL.
bool WriteProperties(const std::string& path,
                     const std::vector<std::string>& keys, const char* locale) {
  Writer w(path);
  w.out() << "# Benchmark bundle, locale " << locale << "\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    w.out() << keys[i] << '=' << MakeText(locale, i) << '\n';
  }
  return w.Close();
}

bool WriteLang(const std::string& path, const std::vector<std::string>& keys,
               const Locale& locale) {
  Writer w(path);
  w.out() << "Long Name " << locale.longName << "\nCharset UTF-8\n\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    w.out() << "Key " << keys[i] << "\nValue " << MakeText(locale.code, i)
            << '\n';
  }
  return w.Close();
}

// Texts hold no quote or backslash, so they go into .po and ICU sources as
// they are.
bool WritePo(const std::string& path, const std::vector<std::string>& keys,
             const char* locale) {
  Writer w(path);
  // The entry with the empty msgid is the catalogue header; it tells msgfmt and gettext that the
  // texts are UTF-8.
  w.out() << "msgid \"\"\nmsgstr \"Content-Type: text/plain; "
             "charset=UTF-8\\n\"\n\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    w.out() << "msgid \"" << keys[i] << "\"\nmsgstr \"" << MakeText(locale, i)
            << "\"\n\n";
  }
  return w.Close();
}

// genrb keeps a table as a sorted list and walks it from the front for each
// new entry; written in descending key order every entry goes to the front,
// which turns minutes into a second for 100,000 keys.
bool WriteIcuSource(const std::string& path,
                    const std::vector<std::string>& keys, const char* locale) {
  // Sorts key numbers rather than the keys, because MakeText needs the original number: keys b, c,
  // a give the order 1, 0, 2.
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) {
    return keys[a] > keys[b];
  });
  Writer w(path);
  w.out() << locale << " {\n";
  for (std::size_t i : order) {
    w.out() << "  \"" << keys[i] << "\" { \"" << MakeText(locale, i)
            << "\" }\n";
  }
  w.out() << "}\n";
  return w.Close();
}

// For 1,000 keys and "fr" this writes BenchS_fr.properties, FR/DictS.lang, po/bench_s_fr.po and
// icu/s/fr.txt. msgfmt runs once per locale, genrb once at the end for all sources together.
bool WriteKeySet(const DataPaths& paths, std::size_t count,
                 const std::vector<std::string>& allKeys,
                 const std::vector<Locale>& locales) {
  // count must not exceed allKeys.size().
  std::vector<std::string> keys(allKeys.begin(), allKeys.begin() + count);
  std::string icu = paths.icuBase(count);
  std::string poDir = paths.gettextBase() + "/po";
  std::string icuSources;
  for (const Locale& locale : locales) {
    if (!WriteProperties(paths.properties(count, locale.code), keys,
                         locale.code) ||
        !WriteLang(paths.lang(count, locale.dictionaryDir), keys, locale)) {
      return false;
    }
    std::string po =
        fmt::format("{}/{}_{}.po", poDir, GettextDomain(count), locale.code);
    std::string mo = fmt::format("{}/{}/LC_MESSAGES/{}.mo", paths.gettextBase(),
                                 locale.code, GettextDomain(count));
    if (!WritePo(po, keys, locale.code)) return false;
    // msgfmt does not create the directory of its output, and the Writer made only the one of the
    // .po file.
    fs::create_directories(fs::path(mo).parent_path());
    if (!Run(fmt::format("msgfmt -o {} {}", Quote(mo), Quote(po)))) {
      return false;
    }
    std::string source = icu + locale.code + ".txt";
    if (!WriteIcuSource(source, keys, locale.code)) return false;
    icuSources += " " + Quote(source);
  }
  {
    // ICU's locale fallback ends at the root bundle, so the package gets one, though an empty one.
    Writer root(icu + "root.txt");
    root.out() << "root {\n}\n";
    if (!root.Close()) return false;
  }
  icuSources += " " + Quote(icu + "root.txt");
  // The source list begins with a space, hence none between the last two placeholders.
  return Run(fmt::format("genrb -q -e UTF-8 -d {}{}", Quote(icu), icuSources));
}

bool WriteScanDirectory(const DataPaths& paths) {
  const std::vector<Locale>& locales = SmallLocales();
  // 10,000 files over 5 locales give 2,000 bundles, Scan00000 to Scan01999. The division drops a
  // remainder, so kScanFiles must stay a multiple of the locale count.
  std::size_t bundles = kScanFiles / locales.size();
  for (std::size_t b = 0; b < bundles; ++b) {
    for (const Locale& locale : locales) {
      Writer w(fmt::format("{}/Scan{:05}_{}.properties", paths.scanResources(),
                           b, locale.code));
      w.out() << "greeting=" << MakeText(locale.code, b) << '\n';
      if (!w.Close()) return false;
    }
  }
  return true;
}

}  // namespace

std::string DataPaths::properties(std::size_t keys, const char* locale) const {
  return fmt::format("{}/{}_{}.properties", resources(), BundleName(keys),
                     locale);
}

std::string DataPaths::lang(std::size_t keys, const char* dictionaryDir) const {
  // langBase() already ends in a slash, so none follows the first placeholder.
  return fmt::format("{}{}/{}.lang", langBase(), dictionaryDir,
                     DictionaryName(keys));
}

std::string DataPaths::icuBase(std::size_t keys) const {
  return fmt::format("{}/icu/{}/", m_Root, IcuDir(keys));
}

bool DataIsCurrent(const DataPaths& paths) {
  std::ifstream in(paths.stamp());
  int version = 0;
  // A missing or unreadable stamp makes the extraction fail, which counts as not current.
  return (in >> version) && version == kDataVersion;
}

bool WriteAllData(const DataPaths& paths) {
  std::error_code ignored;
  // The stamp goes before the data does, so that a run stopped halfway is not taken for complete
  // data.
  fs::remove(paths.stamp(), ignored);
  for (const char* sub : {"resources", "lang", "gettext", "icu", "scan"}) {
    fs::remove_all(paths.root() + "/" + sub, ignored);
  }
  std::vector<std::string> keys = MakeKeys(kLargeKeys);
  if (!WriteKeySet(paths, kSmallKeys, keys, SmallLocales()) ||
      !WriteKeySet(paths, kLargeKeys, keys, LargeLocales()) ||
      !WritePluralBundle(paths) || !WriteScanDirectory(paths)) {
    return false;
  }
  Writer stamp(paths.stamp());
  stamp.out() << kDataVersion << '\n';
  return stamp.Close();
}

}  // namespace ryxbench
