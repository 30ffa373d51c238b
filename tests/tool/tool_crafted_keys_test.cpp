// SPDX-License-Identifier: Apache-2.0
// ryxlate on a translation whose keys were chosen to crowd a fixed hash: the
// tool places keys by a hash seeded per process, so such a file costs what
// any file of its size costs.
//
// The keys share six bits of what the tool once placed them by (64-bit
// FNV-1a over the bytes with ASCII letters lowered, both halves folded by
// xor): the top bits of a slot in a table of 2^20 slots, where 350,000 keys
// end. Open addressing with linear probing then puts every key on one probe
// run at every size from 2^15 slots up, and each insert and lookup walks it.
// That way `check` on these files took over four minutes (259 s, Release);
// it now takes well under a second (0.5 s). No time is measured here: a return
// of that fault makes this suite exceed its CTest timeout (60 s,
// tests/tool/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/temp_tree.h"
#include "tool_runner.h"

namespace {

using nlohmann::json;
using ryx::test::ChildResult;
using ryx::test::TempTree;
using ryx::test::ToolRunner;

// The fixed placement the keys are made to crowd.
std::uint32_t FoldedFnv1a(const std::string& key) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 'a' - 'A');
    h ^= c;
    h *= 1099511628211ull;
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// `count` distinct keys, "k<i>.<suffix>", each suffix the first (in base 36)
// that clears bits 14 to 19 of FoldedFnv1a: a few hundred tries per key.
std::vector<std::string> CrowdingKeys(long count) {
  constexpr std::uint32_t kRegion = 0x3Fu << 14;
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::vector<std::string> keys;
  keys.reserve(count);
  for (long i = 0; i < count; ++i) {
    const std::string base = "k" + std::to_string(i) + ".";
    for (unsigned long n = 0;; ++n) {
      std::string key = base;
      for (unsigned long v = n;; v /= 36) {
        key += kDigits[v % 36];
        if (v < 36) break;
      }
      if ((FoldedFnv1a(key) & kRegion) == 0) {
        keys.push_back(std::move(key));
        break;
      }
    }
  }
  return keys;
}

TEST(CraftedKeysTest, CheckAndStatsFindTheOneMissingAndTheOneExtraKey) {
  constexpr long kKeys = 350000;
  const std::vector<std::string> keys = CrowdingKeys(kKeys);
  // The translation in the opposite order (so no key is found at its
  // reference position and every one goes through the index), without the
  // first key and with one of its own.
  std::string reference, french;
  for (long i = 0; i < kKeys; ++i)
    reference += keys[i] + "=Text " + std::to_string(i) + "\n";
  for (long i = kKeys - 1; i >= 1; --i)
    french += keys[i] + "=Texte " + std::to_string(i) + "\n";
  french += "extra.key=Texte en trop\n";
  TempTree tree;
  tree.WriteFile("res/App.properties", reference);
  tree.WriteFile("res/App_fr.properties", french);
  ToolRunner tool(tree);

  const ChildResult check = tool.Run({"check", "--resources", "res", "--json"});
  ASSERT_EQ(check.exitCode, 0) << check.err;
  const json findings = json::parse(check.out);
  ASSERT_EQ(findings.size(), 2u) << check.out.substr(0, 2000);
  EXPECT_EQ(findings[0]["code"], "missing-key");
  EXPECT_EQ(findings[0]["key"], keys[0]);
  EXPECT_EQ(findings[1]["code"], "extra-key");
  EXPECT_EQ(findings[1]["key"], "extra.key");
  EXPECT_EQ(findings[1]["line"], kKeys);

  const ChildResult stats = tool.Run({"stats", "--resources", "res"});
  ASSERT_EQ(stats.exitCode, 0) << stats.err;
  EXPECT_NE(stats.out.find("349999/350000       1     0    0     1"),
            std::string::npos)
      << stats.out;
}

}  // namespace
