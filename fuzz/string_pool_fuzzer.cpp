// SPDX-License-Identifier: Apache-2.0
// Compares the look at the text stored after the one handed out last with
// the plain search, in the two stores that have it: the string pool of
// dictionary texts and the interned keys of the bundle side. Every text is
// asked for with the look and then without it, in each store, and both
// answers must be the copy that text got there at its first request in this
// process.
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

#include "bundle/interned_keys.h"
#include "common/cpa_lock.h"
#include "dictionary/real_xlate.h"
#include "dictionary/string_pool.h"
#include "fuzz_support.h"

namespace {

using ryx::fuzz::Check;

// The copy each text got first in one store, over every input of the
// process.
using FirstCopies = std::map<std::string, const char*>;

// The stores never free a text: past this many, only texts asked for before
// are asked for again, so that a long run stays within its memory.
constexpr std::size_t kNewTexts = 200000;

// The pool's copy of `text`; the caller holds CRealRyXlate::c_TableLock.
const char* Pooled(const std::string& text) RYX_NO_THREAD_SAFETY_ANALYSIS {
  return getStringFromPool(std::string_view(text));
}

// The interned key `text`, under its own hold of the intern lock.
const char* Interned(const std::string& text) {
  const PlacedText placed{
      text.c_str(), text.size(),
      CharPtrTextHash<true>::OfText(text.c_str(), text.size())};
  CpaLockGuard guard(s_keys_lock);
  return getCachedKeyLocked(placed);
}

// Asks a store for `text` with the look and then without it, and checks the
// answers against each other and against the text's first copy there.
void AskBothWays(const char* name, FirstCopies& copies,
                 void (*tryNext)(bool) noexcept,
                 const char* (*store)(const std::string&),
                 const std::string& text) {
  tryNext(true);
  const char* looked = store(text);
  tryNext(false);
  const char* searched = store(text);
  tryNext(true);
  Check(looked == searched, name, "the look and the search differ");
  Check(std::strcmp(looked, text.c_str()) == 0, name,
        "the stored copy differs from its text");
  const auto [at, first] = copies.emplace(text, looked);
  Check(first || at->second == looked, name,
        "a text asked for again got another copy");
}

void Ask(const std::string& text) RYX_REQUIRES(CRealRyXlate::c_TableLock) {
  static FirstCopies& pooled = *new FirstCopies();
  static FirstCopies& keys = *new FirstCopies();
  if (pooled.size() >= kNewTexts && pooled.count(text) == 0) return;
  AskBothWays("string pool", pooled, ryx::internal::TryNextPooledText, Pooled,
              text);
  AskBothWays("interned keys", keys, ryx::internal::TryNextInternedKey,
              Interned, text);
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
