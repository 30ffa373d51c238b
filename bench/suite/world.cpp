// SPDX-License-Identifier: Apache-2.0
#include "world.h"

#include <libintl.h>
#include <locale.h>
#include <malloc.h>
#include <unicode/ustring.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "bundle/properties_xlate.h"
#include "data_model.h"
#include "dictionary/real_xlate.h"

namespace ryxbench {
namespace {

// Null until BuildWorld runs. It owns the key strings that the lookup orders point into, so it has
// to outlive every use of those pointers.
std::unique_ptr<World> s_world;

void Warn(const std::string& text) {
  std::cerr << "ryx_bench: " << text << "\n";
}

// A failed lookup becomes the text "<missing>", so Verify reports it as an ordinary mismatch.
std::string IcuText(UResourceBundle* bundle, const char* key) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  const UChar* text = ures_getStringByKey(bundle, key, &length, &status);
  if (U_FAILURE(status)) return "<missing>";
  // One UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair needs 4 for its two units),
  // and one byte is added for the NUL: 10 units get 31 bytes. The resize below then trims to the
  // bytes written.
  std::string out(static_cast<std::size_t>(length) * 3 + 1, '\0');
  int32_t written = 0;
  status = U_ZERO_ERROR;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, text,
              length, &status);
  out.resize(static_cast<std::size_t>(written));
  return out;
}

// Keys, texts, order and floors of one set (no translators yet).
void FillKeySet(KeySet& set, std::size_t size,
                const std::vector<std::string>& allKeys) {
  set.size = size;
  // Takes a prefix, so `allKeys` must hold at least `size` keys, and key i is the same string in
  // the small and the large set.
  set.keys.assign(allKeys.begin(), allKeys.begin() + size);
  set.texts.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    set.texts.push_back(MakeText(kLookupLocale, i));
  }
  // The orders hold pointers into set.keys, not copies. Changing that vector afterwards, or
  // copying the set and dropping the source, would leave them dangling.
  for (std::size_t i : MakeKeyOrder(size, 0x0DDBA11u + size)) {
    set.order.push_back(set.keys[i].c_str());
    set.orderStrings.push_back(&set.keys[i]);
  }
  set.gettextDomain = GettextDomain(size);
}

// Needs the keys and texts from FillKeySet. Each map's figure is the growth in live heap while it
// was filled, so it covers the table and its own copies of the strings; `middle` ends the first
// measurement and starts the second.
void FillFloors(KeySet& set, MemoryFigures* memory) {
  double before = HeapBytesInUse();
  set.stdMap.reserve(set.size);
  for (std::size_t i = 0; i < set.size; ++i) {
    set.stdMap.emplace(set.keys[i], set.texts[i]);
  }
  double middle = HeapBytesInUse();
  set.flatMap.reserve(set.size);
  for (std::size_t i = 0; i < set.size; ++i) {
    set.flatMap.emplace(set.keys[i], set.texts[i]);
  }
  double after = HeapBytesInUse();
  if (memory != nullptr) {
    memory->heapStdMap = middle - before;
    memory->heapFlatMap = after - middle;
  }
}

// Our two translators of a set; the heap they take when `memory` is given.
void LoadOurs(KeySet& set, MemoryFigures* memory) {
  // Nothing else may allocate lasting memory between the three readings, or it would be charged to
  // a translator.
  double before = HeapBytesInUse();
  CRyXlate* bundle =
      CRyXlate::GetBundle(BundleName(set.size).c_str(), kLookupLocale);
  double middle = HeapBytesInUse();
  CRyXlate* dictionary = CRyXlate::GetLanguage(DictionaryName(set.size).c_str(),
                                               kLookupLocale, nullptr);
  double after = HeapBytesInUse();
  // A non-null translator of another kind is turned down too. The pointer then stays null, the
  // heap figure stays -1, and the run goes on without those rows.
  if (bundle != nullptr && dynamic_cast<PropertiesXlate*>(bundle) != nullptr) {
    set.properties = bundle;
    if (memory != nullptr) memory->heapProperties = middle - before;
  } else {
    Warn("no PropertiesXlate for " + BundleName(set.size) +
         ": bundle rows left out");
  }
  if (dictionary != nullptr &&
      dynamic_cast<CRealRyXlate*>(dictionary) != nullptr) {
    set.dictionary = dictionary;
    if (memory != nullptr) memory->heapDictionary = after - middle;
  } else {
    Warn("no CRealRyXlate for " + DictionaryName(set.size) +
         ": dictionary rows left out");
  }
}

bool OpenPeers(const World& world, KeySet& set) {
  if (bindtextdomain(set.gettextDomain.c_str(),
                     world.paths.gettextBase().c_str()) == nullptr) {
    Warn("bindtextdomain failed");
    return false;
  }
  // Makes dgettext return UTF-8, so that Verify can compare its bytes with the expected texts.
  bind_textdomain_codeset(set.gettextDomain.c_str(), "UTF-8");
  UErrorCode status = U_ZERO_ERROR;
  set.icu =
      ures_open(world.paths.icuBase(set.size).c_str(), kLookupLocale, &status);
  // U_FAILURE is false for ICU's warnings, such as the use of a fallback locale, so these don't
  // stop the run here.
  if (U_FAILURE(status) || set.icu == nullptr) {
    Warn(std::string("ures_open failed: ") + u_errorName(status));
    return false;
  }
  return true;
}

// Every back end answers the same texts for a sample of keys.
bool Verify(const KeySet& set) {
  bool good = true;
  // First, second, middle and last key: 0, 1, 500 and 999 for a set of 1,000. The set must have at
  // least two keys.
  for (std::size_t i :
       {std::size_t{0}, std::size_t{1}, set.size / 2, set.size - 1}) {
    const char* key = set.keys[i].c_str();
    const std::string& expected = set.texts[i];
    auto check = [&](const char* who, const std::string& got) {
      if (got != expected) {
        Warn(std::string(who) + " answers \"" + got + "\" for " + key +
             ", expected \"" + expected + "\"");
        good = false;
      }
    };
    // Building a std::string from a null pointer is undefined, so a null answer gets a printable
    // form.
    auto text = [](const char* p) { return std::string(p ? p : "<null>"); };
    if (set.properties != nullptr)
      check("PropertiesXlate", text(set.properties->Translate(key)));
    if (set.dictionary != nullptr)
      check("CRealRyXlate", text(set.dictionary->Translate(key)));
    // dgettext returns the key itself when it finds no translation, so a missing catalogue shows
    // up as the key in the warning.
    check("dgettext", dgettext(set.gettextDomain.c_str(), key));
    check("ICU", IcuText(set.icu, key));
  }
  return good;
}

}  // namespace

double HeapBytesInUse() {
  struct mallinfo2 info = mallinfo2();
  // Converted to double before adding, so callers can subtract two readings and get a negative
  // result rather than an unsigned wrap.
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

// Dereferences without a check: call BuildWorld first.
World& TheWorld() { return *s_world; }

bool BuildWorld(const std::string& root) {
  s_world = std::make_unique<World>(root);
  World& world = *s_world;
  // Comes before the file_size calls below, which throw on a missing file instead of returning
  // false.
  if (!DataIsCurrent(world.paths)) {
    Warn("no current data in " + root + " (run ryx_bench_data first)");
    return false;
  }
  // Our bundles come from the generated resource directory; the dictionary
  // side is pointed at the generated ".lang" tree before its first lookup.
  if (!CRyXlate::SetResourceDirectory(world.paths.resources().c_str())) {
    Warn("SetResourceDirectory refused");
    return false;
  }
  FixDictionaryBase(root, world.paths.langBase());
  // Failing to create the log directory does not stop the run.
  std::error_code ignored;
  std::filesystem::create_directories(root + "/log", ignored);

  // gettext reads the catalogue of LANGUAGE once the locale is not "C".
  setenv("LANGUAGE", kLookupLocale, 1);
  if (setlocale(LC_ALL, "C.UTF-8") == nullptr) {
    Warn("locale C.UTF-8 is not available");
    return false;
  }

  std::vector<std::string> keys = MakeKeys(kLargeKeys);
  world.memory.fileBytesProperties =
      static_cast<double>(std::filesystem::file_size(
          world.paths.properties(kLargeKeys, kLookupLocale)));
  world.memory.fileBytesLang = static_cast<double>(
      std::filesystem::file_size(world.paths.lang(kLargeKeys, "FR")));
  // The large set first: its heap figures must not find keys or texts
  // already interned or pooled by the small set.
  FillKeySet(world.large, kLargeKeys, keys);
  // Runs after FillKeySet, so the set's own keys and texts are already in the first heap reading
  // and don't count in the difference.
  LoadOurs(world.large, &world.memory);
  FillFloors(world.large, &world.memory);
  FillKeySet(world.small, kSmallKeys, keys);
  // Null keeps the large set's figures from being overwritten.
  LoadOurs(world.small, nullptr);
  FillFloors(world.small, nullptr);

  world.missing = MakeMissingKeys(kSmallKeys);
  for (std::size_t i : MakeKeyOrder(world.missing.size(), 0xFEEDu)) {
    world.missingOrder.push_back(world.missing[i].c_str());
  }
  // The peers are opened only after all heap readings, so their memory is in none of the figures.
  // A peer that can't be opened ends the build, while differing texts only give a warning.
  for (KeySet* set : {&world.small, &world.large}) {
    if (!OpenPeers(world, *set)) return false;
    if (!Verify(*set)) Warn("back ends disagree on the data (see above)");
  }
  return true;
}

}  // namespace ryxbench
