// SPDX-License-Identifier: Apache-2.0
// Compares the string pool's look at the text stored after the one it handed
// out last with its plain search: every text is asked for with the look and
// then without it, and both answers must be the pooled copy that text got at
// its first request in this process.
//
// Input: texts separated by "\n" (a NUL byte ends a text early, as a C
// string sees it). They are asked for in order, then once more in order (so
// that each one follows the text stored before it), then in the order the
// input's first byte picks: backwards, every other one, or each twice.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cpa_lock.h"
#include "dictionary/real_xlate.h"
#include "dictionary/string_pool.h"
#include "fuzz_support.h"

namespace {

using ryx::fuzz::Check;

// The copy each text got first, over every input of the process.
std::map<std::string, const char*>& FirstCopies() {
  static std::map<std::string, const char*> copies;
  return copies;
}

// The pool never frees a text: past this many, only texts asked for before
// are asked for again, so that a long run stays within its memory.
constexpr std::size_t kNewTexts = 200000;

void Ask(const std::string& text) RYX_REQUIRES(CRealRyXlate::c_TableLock) {
  if (FirstCopies().size() >= kNewTexts && FirstCopies().count(text) == 0) {
    return;
  }
  ryx::internal::TryNextPooledText(true);
  const char* looked = getStringFromPool(std::string_view(text));
  ryx::internal::TryNextPooledText(false);
  const char* searched = getStringFromPool(text.c_str());
  ryx::internal::TryNextPooledText(true);
  Check(looked == searched, "string pool", "the look and the search differ");
  Check(std::strcmp(looked, text.c_str()) == 0, "string pool",
        "the pooled copy differs from its text");
  const auto [at, first] = FirstCopies().emplace(text, looked);
  Check(first || at->second == looked, "string pool",
        "a text asked for again got another copy");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> texts;
  std::size_t start = 0;
  while (start <= input.size() && texts.size() < 256) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string text = input.substr(start, end - start);
    text.resize(std::strlen(text.c_str()));  // up to a NUL
    texts.push_back(std::move(text));
    start = end + 1;
  }
  CpaLockGuard guard(CRealRyXlate::c_TableLock);
  for (const std::string& text : texts) Ask(text);
  for (const std::string& text : texts) Ask(text);
  switch (data[0] % 3) {
    case 0:
      for (auto it = texts.rbegin(); it != texts.rend(); ++it) Ask(*it);
      break;
    case 1:
      for (std::size_t i = 0; i < texts.size(); i += 2) Ask(texts[i]);
      break;
    default:
      for (const std::string& text : texts) {
        Ask(text);
        Ask(text);
      }
      break;
  }
  return 0;
}
