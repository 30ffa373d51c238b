// SPDX-License-Identifier: Apache-2.0
#include "ratio_table.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <tuple>
#include <utility>

#include "data_model.h"

namespace ryxbench {
namespace {

// The heap of a loaded 100,000-key set may be at most this many times the
// bytes of its file.
constexpr double kBundleHeapPerFileByte = 1.5;
// Same kind of limit for the dictionary against its ".lang" file: a file of 10,000,000 bytes
// allows a heap of 13,000,000. PrintMemory tests both limits with a slack of 0.005.
constexpr double kDictionaryHeapPerFileByte = 1.3;

// Holds the bytes one iteration of a benchmark handles, written by SetBytesPerOp and read by
// Figure. Keys are bare benchmark names, without the thread count that ResultKey appends. The
// function-local static is built on first use, so a caller that runs during static initialisation
// still finds a constructed map.
std::map<std::string, double>& BytesPerOp() {
  static std::map<std::string, double> bytes;
  return bytes;
}

// Builds the map key that ReportRuns stores under and find looks up, such as
// "hit/properties/1000@1". The thread count has to be part of it because the scaling benchmarks
// run under one name at several counts, which would otherwise overwrite each other.
std::string ResultKey(const std::string& name, int64_t threads) {
  return name + "@" + std::to_string(threads);
}

// The library reports a time in the unit of its own run, so values are brought to nanoseconds
// before they are compared: 2.5 in kMicrosecond becomes 2500.
double ToNanoseconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return value;
    case benchmark::kMicrosecond:
      return value * 1e3;
    case benchmark::kMillisecond:
      return value * 1e6;
    case benchmark::kSecond:
      return value * 1e9;
  }
  // Reached only by a unit that no case lists; the value then passes through unscaled.
  return value;
}

// How a row compares: times (ours / peer, lower is better) or speeds in MB/s
// (ours / peer, higher is better).
enum class Measure { kTime, kSpeed };

// One comparison in the table. The two labels are only printed, while `ours` and `peer` are
// benchmark names that must match the collected ones exactly, since a name without a result shows
// as "n/a". Rows that leave out the last two members compare times and have no target.
struct Row {
  std::string what;
  std::string oursLabel;
  std::string ours;
  std::string peerLabel;
  std::string peer;
  Measure measure = Measure::kTime;
  double target = 0;  // 0: no target
};

// Takes the first "model name" line, since the file repeats it for each logical processor. A
// system without that line, or without the file, yields "unknown".
std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      std::size_t colon = line.find(':');
      // Skips the colon and the one space after it.
      if (colon != std::string::npos) return line.substr(colon + 2);
    }
  }
  return "unknown";
}

// The three load averages of /proc/loadavg: other work on the machine
// distorts the thread-scaling rows.
std::string LoadAverage() {
  // If the file cannot be read, the strings stay empty and the report is still printed, just
  // without load figures.
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Returns the cell text for one benchmark and stores the number behind it in `value`. On "n/a" it
// leaves `value` untouched, so the caller must set it to 0 beforehand to recognise a missing
// figure.
std::string Figure(const ResultCollector& results, const std::string& name,
                   Measure measure, double* value) {
  const Result* r = results.find(name);
  if (r == nullptr) return "n/a";
  if (measure == Measure::kTime) {
    *value = r->nsPerOp;
    return fmt::format("{:.1f} ns", r->nsPerOp);
  }
  // A speed needs both a measured time and a byte count from SetBytesPerOp under the same name;
  // with either one absent the cell is "n/a". For example, 1,000,000 bytes in 2,000,000 ns are 0.5
  // bytes per ns, printed as 500 MB/s.
  auto bytes = BytesPerOp().find(name);
  if (bytes == BytesPerOp().end() || r->nsPerOp <= 0) return "n/a";
  *value = bytes->second / r->nsPerOp * 1e3;  // bytes/ns * 1e3 = MB/s
  return fmt::format("{:.0f} MB/s", *value);
}

// Builds the rows for hits, repeated misses and the buffer form: eight for each key-set size, then
// six for misses and four for the buffer form, 26 in all. It only names benchmarks; PrintRows
// looks up their results.
std::vector<Row> LookupRows() {
  std::vector<Row> rows;
  for (std::size_t n : {kSmallKeys, kLargeKeys}) {
    std::string keys = fmt::format("{} keys", n);
    // The suffix completes the benchmark names, giving "hit/properties/1000" and
    // "hit/properties/100000".
    std::string s = "/" + std::to_string(n);
    bool small = n == kSmallKeys;
    // A target of a third means a hit may take at most 20 ns when dgettext takes 60 ns.
    rows.push_back({"hit, " + keys, "PropertiesXlate", "hit/properties" + s,
                    "dgettext", "hit/gettext" + s, Measure::kTime, 1.0 / 3});
    rows.push_back({"hit, " + keys, "PropertiesXlate", "hit/properties" + s,
                    "std::unordered_map", "hit/std_unordered_map" + s,
                    Measure::kTime, 1.5});
    rows.push_back({"hit, " + keys, "PropertiesXlate", "hit/properties" + s,
                    "boost::unordered_flat_map", "hit/boost_flat_map" + s});
    rows.push_back({"hit, " + keys, "PropertiesXlate", "hit/properties" + s,
                    "ICU ures_getStringByKey", "hit/icu" + s});
    // Only the small set has a target here: it must be no slower than dgettext. For the large set
    // the target is 0.0, which PrintRows treats as none, so the ratio is shown but not judged.
    rows.push_back({"hit, " + keys, "CRealRyXlate", "hit/dictionary" + s,
                    "dgettext", "hit/gettext" + s, Measure::kTime,
                    small ? 1.0 : 0.0});
    rows.push_back({"hit, " + keys, "CRealRyXlate", "hit/dictionary" + s,
                    "PropertiesXlate", "hit/properties" + s, Measure::kTime,
                    1.3});
    rows.push_back({"hit, " + keys, "CRealRyXlate", "hit/dictionary" + s,
                    "std::unordered_map", "hit/std_unordered_map" + s});
    rows.push_back({"hit, " + keys, "CRealRyXlate", "hit/dictionary" + s,
                    "ICU ures_getStringByKey", "hit/icu" + s});
  }
  for (const char* kind : {"miss", "buffer"}) {
    std::string what = std::string(kind) == "miss"
                           ? "repeated miss, 1000 keys"
                           : "buffer form, cut to 31 bytes, 1000 keys";
    std::string k = kind;
    for (const char* ours : {"properties", "dictionary"}) {
      std::string label = std::string(ours) == "properties" ? "PropertiesXlate"
                                                            : "CRealRyXlate";
      std::string name = k + "/" + ours + "/1000";
      rows.push_back({what, label, name, "dgettext", k + "/gettext/1000"});
      rows.push_back({what, label, name, "std::unordered_map",
                      k + "/std_unordered_map/1000"});
      // ICU appears as a peer for misses only; the buffer form is compared with dgettext and the
      // hash map alone.
      if (k == "miss") {
        rows.push_back(
            {what, label, name, "ICU ures_getStringByKey", "miss/icu/1000"});
      }
    }
  }
  return rows;
}

// Builds the rows for everything but plain lookups: getting translators, loading, log reading,
// directory scans, inserts and plural forms. Loading and log rows use kSpeed, so their benchmarks
// also need a byte count from SetBytesPerOp, or they print "n/a".
std::vector<Row> OtherRows() {
  std::vector<Row> rows;
  // The first element spells out its tuple type so that the list's element type can be deduced;
  // the plain braces after it convert to that type. The other loops over lists of this shape rely
  // on the same thing.
  for (auto [label, name, target] :
       {std::tuple<const char*, const char*, double>{
            "GetBundle (bundle) + Release", "get/bundle", 0.0},
        {"GetLanguage (bundle) + Release", "get/language_bundle", 0.0},
        {"GetLanguage (dictionary) + Release", "get/language_dictionary", 0.0},
        {"GetBundle (dictionary) + Release", "get/bundle_dictionary", 0.0}}) {
    // All four targets in the list are 0.0, so these rows inform without being judged. The judged
    // comparison for the dictionary is the one against bare file checks below.
    rows.push_back({"getting a cached translator", label, name,
                    "ICU ures_open + ures_close", "get/icu_open",
                    Measure::kTime, target});
  }
  // A request for a cached dictionary translator asks the status of each
  // file it read, so that a change is seen at once: those queries alone are
  // its floor.
  rows.push_back({"getting a cached translator",
                  "GetLanguage (dictionary) + Release",
                  "get/language_dictionary", "bare file checks",
                  "get/file_checks", Measure::kTime, 1.3});
  // The peer is a plain dgettext hit, while our side also gets and releases the translator for
  // each message. The row therefore has no target; the next one, against the file checks, has.
  rows.push_back({"get, translate, release per message, 1000 keys",
                  "GetLanguage (dictionary) + Translate + Release",
                  "message/dictionary/1000", "dgettext", "hit/gettext/1000"});
  rows.push_back({"get, translate, release per message, 1000 keys",
                  "GetLanguage (dictionary) + Translate + Release",
                  "message/dictionary/1000", "bare file checks",
                  "get/file_checks", Measure::kTime, 1.3});
  // For speeds a target is a lower bound: 0.5 asks for at least half the MB/s of the getline pass,
  // so 400 against 1000 MB/s is a miss.
  rows.push_back({"loading 100,000 keys", "\".properties\" read",
                  "load/properties", "std::getline pass",
                  "load/getline_properties", Measure::kSpeed, 0.5});
  // What the ".properties" reader cannot leave out, each part the plainest
  // fast way (bench_loading.cpp): how far the getline pass is out of reach.
  for (const auto& [label, name] :
       {std::pair<const char*, const char*>{"the plainest loader, one pass",
                                            "load/floor_properties/one_pass"},
        {"its interning and table alone", "load/floor_properties/table"},
        {"its reading and splitting alone", "load/floor_properties/reading"}}) {
    rows.push_back({"loading 100,000 keys", label, name, "std::getline pass",
                    "load/getline_properties", Measure::kSpeed});
  }
  rows.push_back({"loading 100,000 keys", "\".properties\" read",
                  "load/properties", "the plainest loader, one pass",
                  "load/floor_properties/one_pass", Measure::kSpeed});
  rows.push_back({"loading 100,000 keys", "\".lang\" read", "load/lang",
                  "std::getline pass", "load/getline_lang", Measure::kSpeed,
                  0.5});
  for (const auto& [size, name] :
       {std::pair<const char*, const char*>{"128 MiB", "128mib"},
        {"1 GiB", "1gib"}}) {
    rows.push_back({std::string("ryxlate log, a ") + size + " translate.log",
                    "LogSummary::ReadFile", std::string("log/summary_") + name,
                    "std::getline pass", std::string("log/getline_") + name,
                    Measure::kSpeed});
  }
  rows.push_back({"resource scan, 10,000 files", "catalogue scan",
                  "scan/catalogue", "opendir/readdir walk", "scan/readdir",
                  Measure::kTime, 1.5});
  rows.push_back({"resource scan, 10,000 files", "RyTraverseDirectory",
                  "scan/ry_traverse", "opendir/readdir walk", "scan/readdir"});
  rows.push_back({"inserts, 3 strings", "CRealRyXlate::Insert",
                  "insert/real_insert", "fmt::format", "insert/fmt_format",
                  Measure::kTime, 2.0});
  rows.push_back({"inserts, 3 strings, output reused", "CRealRyXlate::Insert",
                  "insert/real_insert_reused", "fmt::format_to",
                  "insert/fmt_format_to_reused"});
  rows.push_back({"typed inserts", "CRyXlate::InsertVariableVA",
                  "insert/variable_va", "snprintf", "insert/snprintf",
                  Measure::kTime, 2.0});
  for (auto [label, name] :
       {std::pair<const char*, const char*>{"ryx::TranslatePlural",
                                            "plural/translate_plural"},
        {"ryx::TranslatePlural, count below 100",
         "plural/translate_plural_explicit_miss"},
        {"ryx::TranslatePlural, count from 1,000,000",
         "plural/translate_plural_large_counts"}}) {
    rows.push_back({"plural form, 1,000 keys", label, name,
                    "Translate of the resolved key", "plural/plain_hit"});
    rows.push_back({"plural form, 1,000 keys", label, name,
                    "ICU PluralRules::select", "plural/icu_select"});
  }
  return rows;
}

// Prints one table line per row and appends a text to `missed` for each target that was not met or
// could not be judged. PrintRatioTable later tells these two kinds apart by how the text ends.
void PrintRows(const ResultCollector& results, const std::vector<Row>& rows,
               std::vector<std::string>& missed, std::ostream& out) {
  out << "| Case | Ours | Peer | Ours | Peer | Ours / peer | Target | Met |\n"
         "|---|---|---|---:|---:|---:|---:|---|\n";
  for (const Row& row : rows) {
    // Both must start at 0, because Figure does not write them when it returns "n/a".
    double ours = 0;
    double peer = 0;
    std::string oursText = Figure(results, row.ours, row.measure, &ours);
    std::string peerText = Figure(results, row.peer, row.measure, &peer);
    std::string ratio = "n/a";
    std::string target;
    std::string met;
    // Guards the division and also detects missing figures: if either side is still 0 the ratio
    // stays "n/a".
    if (ours > 0 && peer > 0) {
      double r = ours / peer;
      ratio = fmt::format("{:.2f}", r);
      if (row.target > 0) {
        // A time ratio must stay at or below its target, a speed ratio at or above it. The
        // unrounded ratio decides: 0.334 is printed as 0.33 but misses a target of one third.
        bool ok =
            row.measure == Measure::kTime ? r <= row.target : r >= row.target;
        met = ok ? "yes" : "**MISSED**";
        if (!ok) {
          missed.push_back(fmt::format(
              "{}: {} vs {}: {} (target {} {:.2f})", row.what, row.oursLabel,
              row.peerLabel, ratio,
              row.measure == Measure::kTime ? "<=" : ">=", row.target));
        }
      }
    } else if (row.target > 0) {
      // The text must end in ": not measured", because PrintRatioTable moves texts with that
      // ending out of the list of missed targets.
      met = "not measured";
      missed.push_back(fmt::format("{}: {} vs {}: not measured", row.what,
                                   row.oursLabel, row.peerLabel));
    }
    if (row.target > 0) {
      target = fmt::format(
          "{} {:.2f}", row.measure == Measure::kTime ? "<=" : ">=", row.target);
    }
    out << fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} |\n", row.what,
                       row.oursLabel, row.peerLabel, oursText, peerText, ratio,
                       target, met);
  }
}

// Prints one line per translator and thread count, relative to the same benchmark at one thread.
// Only the entries marked true are judged; the others show how far peers and plain hashing scale
// on the same machine.
void PrintScaling(const ResultCollector& results,
                  std::vector<std::string>& missed, std::ostream& out) {
  out << "\nHit throughput of one shared translator (1,000 keys) by thread "
         "count, as the ratio to one thread:\n\n"
         "| Translator | Threads | ns per hit (wall, all threads) | Mhits/s | "
         "Scaling | Target | Met | CPU ns per hit | Scaling if every thread "
         "had a core |\n|---|---:|---:|---:|---:|---:|---|---:|---:|\n";
  for (auto [label, name, targeted] :
       {std::tuple<const char*, const char*, bool>{"PropertiesXlate",
                                                   "threads/properties", true},
        {"CRealRyXlate", "threads/dictionary", true},
        {"dgettext", "threads/gettext", false},
        {"ryx::TranslatePlural", "plural/translate_plural_threads", false},
        {"std::unordered_map (floor)", "threads/std_unordered_map", false},
        {"hashing only (the machine's ceiling)",
         "anatomy/sdbm_nocase_hash_threads", false}}) {
    const Result* one = results.find(name, 1);
    for (int threads : ScalingThreads()) {
      const Result* r = results.find(name, threads);
      // Without the one-thread run there is no base for a ratio, so the line is "n/a" even if this
      // thread count was measured.
      if (r == nullptr || one == nullptr) {
        out << fmt::format("| {} | {} | n/a | n/a | n/a | | | n/a | n/a |\n",
                           label, threads);
        if (targeted && threads > 1) {
          missed.push_back(
              fmt::format("scaling of {} at {} threads: not "
                          "measured",
                          label, threads));
        }
        continue;
      }
      // The time per hit is wall time across all threads, so it falls as throughput rises: 40 ns
      // at one thread and 10 ns at four give a scaling of 4.00. Since 1e3 divided by nanoseconds
      // gives millions per second, 10 ns is printed as 100.0 Mhits/s.
      double scaling = one->nsPerOp / r->nsPerOp;
      std::string target;
      std::string met;
      // One thread is the base and has a ratio of 1 to itself, so targets start at two threads.
      // The target is 80% of perfect scaling, such as 3.2 at four threads.
      if (targeted && threads > 1) {
        double want = 0.8 * threads;
        target = fmt::format(">= {:.1f}", want);
        met = scaling >= want ? "yes" : "**MISSED**";
        if (scaling < want) {
          missed.push_back(fmt::format(
              "scaling of {} at {} threads: {:.2f} (target >= {:.1f})", label,
              threads, scaling, want));
        }
      }
      // CPU time per hit stays flat when nothing in the lookup serialises
      // the threads, also when other work leaves them fewer free cores.
      double cpuScaling = threads * one->cpuNsPerOp / r->cpuNsPerOp;
      out << fmt::format(
          "| {} | {} | {:.2f} | {:.1f} | {:.2f} | {} | {} | {:.1f} | {:.2f} "
          "|\n",
          label, threads, r->nsPerOp, 1e3 / r->nsPerOp, scaling, target, met,
          r->cpuNsPerOp, cpuScaling);
    }
  }
}

// Lists the cost of single steps to explain the hit times. It has no targets and so takes no
// `missed` list; a part without a result shows "n/a".
void PrintAnatomy(const ResultCollector& results, std::ostream& out) {
  out << "\nParts of a hit, alone, on the 1,000 keys:\n\n"
         "| Part | ns per key |\n|---|---:|\n";
  for (auto [label, name] :
       {std::pair<const char*, const char*>{
            "sdbm hash, ASCII case folded, four bytes per step (our key hash)",
            "anatomy/sdbm_nocase_hash"},
        {"the same hash value, byte by byte",
         "anatomy/sdbm_nocase_hash_byte_wise"},
        {"std::hash<std::string_view> with strlen (the floor's hash)",
         "anatomy/std_hash_with_strlen"},
        {"seeded hash of the ASCII-folded key, with strlen (the dictionary's "
         "hash)",
         "anatomy/folded_hash_with_strlen"},
        {"strcasecmp of equal keys", "anatomy/strcasecmp_equal"},
        {"ryx::AsciiCaseCompare of equal keys",
         "anatomy/ascii_case_compare_equal"},
        {"TranslationKey::equal of equal keys, same spelling (our key "
         "comparison)",
         "anatomy/key_equal_same_spelling"},
        {"strcmp of equal keys", "anatomy/strcmp_equal"},
        {"Dictionary::find(std::string_view(key)) (a lookup's search)",
         "anatomy/dictionary_find_cstring"},
        {"Dictionary::find(const std::string&)",
         "anatomy/dictionary_find_string"}}) {
    const Result* r = results.find(name);
    out << fmt::format("| {} | {} |\n", label,
                       r ? fmt::format("{:.1f}", r->nsPerOp) : "n/a");
  }
}

// Pairs each "_colliding" benchmark with its "_random" twin, such as "collide/load_colliding/8192"
// and "collide/load_random/8192". A ratio near 1 means that sharing a hash value costs little. If
// either twin is absent, the whole line is "n/a". Nothing here is judged.
void PrintColliding(const ResultCollector& results, std::ostream& out) {
  out << "\nKeys sharing one hash value against random keys of the same length "
         "(8,192 keys of 260 bytes):\n\n"
         "| Work | colliding ns | random ns | colliding / random "
         "|\n|---|---:|---:|---:|\n";
  for (auto [label, what] : {std::pair<const char*, const char*>{
                                 "reading the file into a fresh table", "load"},
                             {"a repeated miss, per key", "miss"}}) {
    const Result* c =
        results.find(std::string("collide/") + what + "_colliding/8192");
    const Result* r =
        results.find(std::string("collide/") + what + "_random/8192");
    if (c == nullptr || r == nullptr) {
      out << fmt::format("| {} | n/a | n/a | n/a |\n", label);
      continue;
    }
    out << fmt::format("| {} | {:.1f} | {:.1f} | {:.2f} |\n", label, c->nsPerOp,
                       r->nsPerOp, c->nsPerOp / r->nsPerOp);
  }
}

// Prints heap use from the figures stored in `world`, not from benchmark results, so those must be
// filled in before the report is printed. Only our two holders have targets; the two hash maps are
// there for comparison.
void PrintMemory(const World& world, std::vector<std::string>& missed,
                 std::ostream& out) {
  const MemoryFigures& m = world.memory;
  double n = static_cast<double>(kLargeKeys);
  out << "\nHeap of a loaded 100,000-key set (malloc in-use bytes before and "
         "after loading); the targets are heap bytes per byte of the "
         "file:\n\n"
         "| Holder | Heap bytes per entry | File bytes per entry | Heap / file "
         "| Target | Met |\n|---|---:|---:|---:|---:|---|\n";
  // A target of 0 means none. With 100,000 keys, a heap of 15,000,000 bytes and a file of
  // 10,000,000 are printed as 150.0 and 100.0 bytes per entry and a ratio of 1.50.
  auto row = [&](const char* label, double heap, double file, double target) {
    const std::string want = target > 0 ? fmt::format("<= {:.2f}", target) : "";
    // A negative heap figure stands for "not measured"; the file size is still shown.
    if (heap < 0) {
      out << fmt::format("| {} | n/a | {:.1f} | n/a | {} | {} |\n", label,
                         file / n, want, target > 0 ? "not measured" : "");
      if (target > 0)
        missed.push_back(fmt::format("heap of {}: not measured", label));
      return;
    }
    std::string met;
    if (target > 0) {
      // The slack makes the verdict agree with the two printed decimals: 1.504 is shown as 1.50
      // and meets a target of 1.50, while 1.51 misses it.
      const bool ok = heap / file <= target + 0.005;  // as printed
      met = ok ? "yes" : "**MISSED**";
      if (!ok) {
        missed.push_back(fmt::format(
            "heap of {}: {:.2f} times the file's bytes (target <= {:.2f})",
            label, heap / file, target));
      }
    }
    out << fmt::format("| {} | {:.1f} | {:.1f} | {:.2f} | {} | {} |\n", label,
                       heap / n, file / n, heap / file, want, met);
  };
  row("PropertiesXlate (bundle)", m.heapProperties, m.fileBytesProperties,
      kBundleHeapPerFileByte);
  row("CRealRyXlate (dictionary)", m.heapDictionary, m.fileBytesLang,
      kDictionaryHeapPerFileByte);
  // Both hash maps are set against the size of the ".properties" file, the same base as the bundle
  // translator, so those three ratios can be compared directly.
  row("std::unordered_map<std::string, std::string>", m.heapStdMap,
      m.fileBytesProperties, 0);
  row("boost::unordered_flat_map<std::string, std::string>", m.heapFlatMap,
      m.fileBytesProperties, 0);
}

}  // namespace

// When standard output is not a terminal, the options leave out colour, so that a redirected log
// holds no escape sequences.
ResultCollector::ResultCollector()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

// Prints the runs as the console reporter would, then keeps one Result per name and thread count
// for the tables. It can be called many times; results build up across calls.
void ResultCollector::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // A failed run stores nothing, so a benchmark with no other result shows as "n/a" in the
    // tables.
    if (run.error_occurred) continue;
    // With repetitions, the fastest one ("min") stands for the benchmark;
    // without, the single run.
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min") {
      continue;
    }
    // The function name leaves out the suffixes the library adds to the printed name, such as
    // "/real_time", so the rows can use the plain registered names.
    std::string key = ResultKey(run.run_name.function_name, run.threads);
    Result result;
    result.nsPerOp = ToNanoseconds(run.GetAdjustedRealTime(), run.time_unit);
    result.cpuNsPerOp = ToNanoseconds(run.GetAdjustedCPUTime(), run.time_unit);
    // The "min" aggregate replaces whatever is stored and marks its key in m_Fastest, after which
    // single runs for that key are ignored. Until then the fastest single run is kept: runs of 12,
    // 10 and 11 ns leave 10. The outcome thus does not depend on whether the aggregate arrives
    // before or after the single runs.
    if (run.run_type == Run::RT_Aggregate) {
      m_Results[key] = result;
      m_Fastest.insert(key);
    } else if (m_Fastest.count(key) == 0 &&
               (m_Results.count(key) == 0 ||
                result.nsPerOp < m_Results[key].nsPerOp)) {
      m_Results[key] = result;
    }
  }
}

// Returns null when nothing was collected for this name at this thread count; callers must check
// before reading the result.
const Result* ResultCollector::find(const std::string& name,
                                    int threads) const {
  auto it = m_Results.find(ResultKey(name, threads));
  return it == m_Results.end() ? nullptr : &it->second;
}

// `name` must be the one the benchmark is registered under, and `bytes` the amount handled in one
// iteration, since Figure divides it by the time per iteration. A second call for the same name
// replaces the first value.
void SetBytesPerOp(const std::string& name, double bytes) {
  BytesPerOp()[name] = bytes;
}

// Gives the thread counts for the scaling table in rising order, without duplicates and none above
// the core count: 1, 2, 4, 6 on six cores, 1, 2, 4 on four, and 1, 2 on two.
std::vector<int> ScalingThreads() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  std::vector<int> counts;
  for (int n : {1, 2, 4, cores}) {
    // hardware_concurrency may return 0 when the count is unknown. The first test then drops that
    // 0, and the max still lets 1 through, so the list is never empty.
    if (n >= 1 && n <= std::max(cores, 1) &&
        std::find(counts.begin(), counts.end(), n) == counts.end()) {
      counts.push_back(n);
    }
  }
  return counts;
}

// Prints the whole report as Markdown. The table functions share `missed` and add to it as they
// print, so the closing summary has to come after all of them.
void PrintRatioTable(const ResultCollector& results, const World& world,
                     std::ostream& out) {
  std::vector<std::string> missed;
  out << "\n## Ratios, ours over each peer, one run\n\n"
      << fmt::format(
             "Machine: {} cores (nproc), {}; load average when the "
             "table was printed: {}.\n",
             sysconf(_SC_NPROCESSORS_ONLN), CpuModel(), LoadAverage())
      << "Times are wall-clock nanoseconds per operation, each the fastest "
         "of the repetitions; a time ratio below 1 means ours is faster, a "
         "speed ratio above 1 means ours is faster.\n\n";
  std::vector<Row> rows = LookupRows();
  std::vector<Row> other = OtherRows();
  rows.insert(rows.end(), other.begin(), other.end());
  PrintRows(results, rows, missed, out);
  PrintScaling(results, missed, out);
  PrintAnatomy(results, out);
  PrintColliding(results, out);
  PrintMemory(world, missed, out);
  // A row without its benchmarks (left out by --benchmark_filter, or not
  // measurable here) missed no target: it is listed apart.
  std::vector<std::string> unmeasured;
  // Must match the ending of the texts pushed by PrintRows, PrintScaling and PrintMemory. Texts
  // for real misses end in a closing bracket after the target, so they cannot match.
  const std::string suffix = ": not measured";
  auto isUnmeasured = [&](const std::string& m) {
    return m.size() >= suffix.size() &&
           m.compare(m.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  // The copies must be made before the erase below, because remove_if overwrites the elements it
  // drops.
  for (const std::string& m : missed) {
    if (isUnmeasured(m)) unmeasured.push_back(m);
  }
  missed.erase(std::remove_if(missed.begin(), missed.end(), isUnmeasured),
               missed.end());
  // "none" means that no judged target was missed; targets that could not be judged are listed
  // separately below.
  out << "\nTargets missed: " << (missed.empty() ? "none" : "") << "\n";
  for (const std::string& m : missed) out << "- " << m << "\n";
  if (!unmeasured.empty()) {
    out << "\nNot measured in this run (no target judged):\n";
    for (const std::string& m : unmeasured) out << "- " << m << "\n";
  }
  out.flush();
}

}  // namespace ryxbench
