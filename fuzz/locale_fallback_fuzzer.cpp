// SPDX-License-Identifier: Apache-2.0
// Fuzzes locale splitting and bundle fallback with arbitrary locale strings.
//
// SplitLocale is compared with a model of its documented rules, worked out
// independently of the code. Then the locale is
// looked up with CRyXlate::GetBundle in a fixed resource tree (scanned into a
// fresh catalogue for every input) whose files
// each name themselves under the key "Locale"; the file that answers must be
// the one a model of the catalogue's fallback chooses: the locale itself
// (ignoring ASCII case, "fr-CA" also naming the "fr_CA" file), else its
// parent cut at the last "-" (or, without any "-", at the last "_"), and so
// on down to the default bundle. Last, the file a new request of the locale
// needs (BundleFileLocaleFor) must register it, and its name must give the
// bundle and locale back.
#include <strings.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "bundle/xlate_manager.h"
#include "common/cpa_lock.h"
#include "common/resource_root.h"
#include "dictionary/real_xlate.h"
#include "fuzz_support.h"
#include "rules/bundle_names.h"
#include "rules/bundle_registration.h"
#include "rules/locale.h"

namespace {

using ryx::fuzz::Check;

std::string Show(const char* text) { return text ? text : "(null)"; }

// The fields of `text` between its "-" characters ("a--b": "a", "", "b").
std::vector<std::string> DashFields(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '-') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// SplitLocale as documented, worked out from the locale's fields rather than
// by searching it: the language is everything before the first separator
// ("-", or "_" in a locale without any "-"); of the fields after it, split
// at "-", the first is the country when it has two characters, else the
// second one is, when there is one.
int ModelSplit(const std::string& locale, std::string& language,
               std::string& country) {
  language.clear();
  country.clear();
  if (locale.empty()) return 0;
  const char separator = locale.find('-') != std::string::npos ? '-' : '_';
  const std::size_t at = locale.find(separator);
  if (at == std::string::npos) {
    language = locale;
    return 1;
  }
  language = locale.substr(0, at);
  const std::vector<std::string> fields = DashFields(locale.substr(at + 1));
  if (fields[0].size() == 2) {
    country = fields[0];
    return 2;
  }
  if (fields.size() > 1) {
    country = fields[1];
    return 2;
  }
  return 1;
}

struct Bundle {
  const char* app;
  const char* locale;  // of the file; "" for the default bundle
};

// The resource tree. Each file answers "Locale" with its own base name.
const Bundle kFiles[] = {
    {"App", ""},        {"App", "en"},    {"App", "fr"},      {"App", "fr_CA"},
    {"App", "zh_Hant"}, {"App", "de-AT"}, {"App", "pt_BR_x"}, {"Fr", "fr"},
};

std::string BaseName(const Bundle& b) {
  return std::string(b.app) + (*b.locale ? "_" : "") + b.locale;
}

// Writes the tree once; returns its directory.
const std::string& TreeDirectory() {
  static const std::string dir = [] {
    g_LogFile = false;
    g_root = ryx::fuzz::ScratchDirectory();  // where the bundle side would log
    // Requests no bundle serves go to an empty dictionary base.
    FixDictionaryBase(ryx::fuzz::ScratchDirectory(),
                      ryx::fuzz::ScratchDirectory() + "/Language");
    const std::string d = ryx::fuzz::ScratchDirectory() + "/resources";
    for (const Bundle& b : kFiles) {
      ryx::fuzz::WriteFileOrDie(d + "/" + BaseName(b) + ".properties",
                                "Locale=" + BaseName(b) + "\n");
    }
    return d;
  }();
  return dir;
}

// The registered locales of `app`: every file's, plus the "-" alias of a
// locale whose third character is "_".
std::vector<std::pair<std::string, std::string>> Keys(const char* app) {
  std::vector<std::pair<std::string, std::string>> keys;  // locale, file
  for (const Bundle& b : kFiles) {
    if (std::strcmp(b.app, app) != 0) continue;
    keys.emplace_back(b.locale, BaseName(b));
  }
  for (const Bundle& b : kFiles) {
    std::string l = b.locale;
    if (std::strcmp(b.app, app) != 0 || l.size() <= 2 || l[2] != '_') continue;
    for (size_t i = 2; i < l.size(); ++i) {
      if (l[i] == '_') l[i] = '-';
    }
    bool present = false;
    for (const auto& k : keys)
      present |= strcasecmp(k.first.c_str(), l.c_str()) == 0;
    if (!present) keys.emplace_back(l, BaseName(b));
  }
  // With no default but an "en" file, "en" serves as the default.
  bool hasDefault = false;
  std::string en;
  for (const auto& k : keys) {
    if (k.first.empty()) hasDefault = true;
    if (strcasecmp(k.first.c_str(), "en") == 0) en = k.second;
  }
  if (!hasDefault && !en.empty()) keys.emplace_back("", en);
  return keys;
}

// The file that serves `locale`, or "" when none does.
std::string ModelFind(
    const std::vector<std::pair<std::string, std::string>>& keys,
    std::string locale) {
  for (;;) {
    for (const auto& k : keys) {
      if (strcasecmp(k.first.c_str(), locale.c_str()) == 0) return k.second;
    }
    if (locale.empty()) return "";
    size_t cut = locale.rfind('-');
    if (cut == std::string::npos) cut = locale.rfind('_');
    locale = cut == std::string::npos ? std::string() : locale.substr(0, cut);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh catalogue for each input, current while the input runs: the
  // library keeps one reference entry per locale it has resolved (and per
  // parent on the way) for the life of a catalogue, which would fill the
  // fuzzer's memory within minutes.
  std::unique_ptr<XlateManager> manager =
      BuildXlateManager(TreeDirectory().c_str());
  XlateManager* previous = ExchangeXlateManager(manager.get());
  std::string locale(reinterpret_cast<const char*>(data), size);
  locale.resize(std::strlen(locale.c_str()));  // a C string ends at its NUL

  std::string language, country, modelLanguage, modelCountry;
  const int parts = SplitLocale(locale, language, country);
  const int modelParts = ModelSplit(locale, modelLanguage, modelCountry);
  Check(parts == modelParts && language == modelLanguage &&
            country == modelCountry,
        "SplitLocale", locale);

  const auto none = [](std::string_view) { return false; };
  const std::optional<std::string> own = ryx::BundleFileLocaleFor(locale, none);
  bool registered = false;
  if (own) {
    ryx::RegisterBundleFile(*own, none, [&](std::string_view l, bool) {
      registered = registered || l == locale;
    });
  }
  Check(registered, "a new file does not register the request", locale);
  const std::string name = own ? ryx::BundleFileNameOf("App", *own) : "";
  if (!name.empty()) {
    const std::optional<ryx::BundleFileName> back =
        ryx::ParseBundleFileName(name);
    Check(back && back->bundle == "App" && back->locale == *own,
          "a bundle file name does not give its locale back", locale);
  }

  for (const char* app : {"App", "Fr"}) {
    const std::string expected = ModelFind(Keys(app), locale);
    const auto t =
        ryx::XlateRef::Adopt(CRyXlate::GetBundle(app, locale.c_str()));
    Check(t != nullptr, "GetBundle returned null", locale);
    const char* answer = t->Translate("Locale");
    if (expected.empty()) {
      Check(answer == nullptr, "bundle found where none serves",
            std::string(app) + " '" + locale + "' got " + Show(answer));
    } else {
      Check(answer != nullptr && expected == answer, "wrong bundle",
            std::string(app) + " '" + locale + "' want " + expected + " got " +
                Show(answer));
    }
  }
  PublishXlateManager(previous);
  manager.reset();
  // Keep no dictionary translator beyond the input (the cache would keep one
  // per language and country asked for).
  CRyXlate::FreeCache();
  return 0;
}
