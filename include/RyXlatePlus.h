// SPDX-License-Identifier: Apache-2.0
// libRyXlatePlus: plural forms and per-key fallback for hosts of libRyXlate.
//
// A companion library built only on the public interface of RyXlate.h. It adds
// two things that the translators themselves do not do:
//
//   // Plural forms: "files[one]=%0 file", "files[other]=%0 files".
//   const char* text = ryx::TranslatePlural(t, "files", 3);
//
//   // Per-key fallback: a key the locale's bundle lacks comes from its parent
//   // locale, the default bundle, the dictionary files or English.
//   ryx::FallbackTranslator f("MyApp", "fr-CA");
//   const char* greeting = f.Translate("Greeting");
//   std::puts(f.Explain("Greeting").Describe().c_str());
//
//   // The user's locale, as gettext finds it: LANG=fr_CA.UTF-8 gives "fr-CA".
//   ryx::FallbackTranslator g =
//   ryx::FallbackTranslator::FromEnvironment("MyApp");
//
// Plural keys: a message with plural forms is stored under its key followed by
// the variant in brackets. `key[N]` (N a decimal count from 0 to 99) is the
// text for exactly N; `key[zero]`, `key[one]`, `key[two]`, `key[few]`,
// `key[many]` and `key[other]` are the texts for the CLDR plural categories of
// the language; `key[other]` is the default and the plain `key` the last
// resort. The category of a count comes from the CLDR rules of the
// translator's language and country (ICU's PluralRules); none are written
// here by hand.
//
// Every function may be called from any thread. Nothing here throws except
// std::bad_alloc when memory runs out.
#ifndef RYXLATE_PLUS_H_
#define RYXLATE_PLUS_H_

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RyXlate.h"
#include "RyXlateRef.h"

// Marks what the companion library exports; everything else is hidden.
#define RYXLATE_PLUS_API __attribute__((visibility("default")))

namespace ryx {

// The CLDR plural categories, in CLDR's order.
enum class PluralCategory { kZero, kOne, kTwo, kFew, kMany, kOther };

// The keyword of a category as keys spell it: "zero", "one", "two", "few",
// "many" or "other". A constant text; never null.
RYXLATE_PLUS_API const char* PluralCategoryName(PluralCategory category);

// The plural category of the count `n` in `language` and `country` (such as
// "pl" and "", or "pt" and "PT"; letter case does not matter). A null or empty
// language means "en"; a null country means none. A language that the CLDR
// data does not know has only kOther. Negative counts take the category of
// their magnitude. Thread-safe; allocation-free once the language has been
// used (its rules are kept for the life of the process).
RYXLATE_PLUS_API PluralCategory SelectPluralCategory(const char* language,
                                                     const char* country,
                                                     long long n);

// The categories that the CLDR rules of `language` and `country` use, in
// CLDR's order; always ends with kOther. Null and empty as for
// SelectPluralCategory. This is the set a translation needs for a complete
// plural message (ICU's PluralRules::getKeywords).
RYXLATE_PLUS_API std::vector<PluralCategory> PluralCategoriesOf(
    const char* language, const char* country);

// The text of the plural form of `key` for the count `n`, from `translator`,
// under the rules of the translator's getISO() and getCountry() (an empty
// language means "en"). Tried in this order, the first found answers:
//   1. `key[n]`, only when 0 <= n <= 99;
//   2. `key[category]`, the CLDR category of n;
//   3. `key[other]`;
//   4. `key`.
// Null when none is found, or when `translator` or `key` is null. The text
// belongs to the translator, as the text of CRyXlate::Translate does. Every
// form tried and not found counts as a missing key of the translator (which
// may log its first miss). Thread-safe; after the first use of a language it
// allocates nothing for keys of up to 200 bytes.
RYXLATE_PLUS_API const char* TranslatePlural(CRyXlate* translator,
                                             const char* key, long long n);

// A key name split into its base and plural variant.
struct PluralKeyName {
  std::string_view base;     // "find_match_count" of "find_match_count[few]"
  std::string_view variant;  // "few", as spelled in the name
  bool isCount = false;      // the variant is a count such as "0"
  long long count = 0;       // that count, when isCount
  PluralCategory category = PluralCategory::kOther;  // when !isCount
};

// Splits `name` of the form `base[variant]`, where the variant is a category
// keyword (ASCII letter case ignored, as keys ignore it) or a decimal count of
// at most 18 digits, and the base is not empty. False, leaving `out`
// unchanged, for any other name. `out`'s views point into `name`.
RYXLATE_PLUS_API bool SplitPluralKey(std::string_view name, PluralKeyName& out);

// The locale of the host's user, from its environment, as the library's
// locale string ("fr-CA", "pt-BR", "de"). The variables are read as gettext
// reads them for messages: the first of "LC_ALL", "LC_MESSAGES" and "LANG"
// that is set and not empty names the locale; when none is, or it is the C
// locale ("C", "POSIX", "C.UTF-8"), the answer is "en" and "LANGUAGE" is not
// looked at. Otherwise the first non-empty entry of the colon-separated list
// "LANGUAGE" wins over it, when that entry is usable. A name is
// "language[_territory][.codeset][@modifier]" (or with "-"): the codeset and
// the modifier are dropped, the language (2 to 8 ASCII letters) is put in
// lower case and the territory (2 letters, or 3 digits) in upper case, joined
// by "-" after a two-letter language and by "_" after a longer one (the
// spelling the catalogue registers a file "App_fil_PH" under):
//
//   LANG=fr_CA.UTF-8@euro                  -> "fr-CA"
//   LANG=fil_PH.UTF-8                      -> "fil_PH"
//   LANG=de_DE.UTF-8 LANGUAGE=pt_BR:pt     -> "pt-BR"
//   LANG=C LANGUAGE=fr, or nothing set     -> "en"
//
// A name of another form (a path, "fr_Canada") is skipped as unusable: an
// unusable LANGUAGE entry leaves the locale variable, an unusable locale
// variable gives "en". Reads the environment with getenv, so it must not run
// while another thread changes the environment (setenv, putenv); it keeps no
// state and may otherwise be called from any thread. Throws only
// std::bad_alloc.
RYXLATE_PLUS_API std::string LocaleFromEnvironment();

// Where a translator of a FallbackTranslator stands in its chain.
enum class FallbackRole {
  kLocale,              // the bundle that serves the locale itself
  kParentLocale,        // the bundle of a parent locale ("fr" for "fr-CA")
  kDefaultBundle,       // the bundle of the empty locale
  kLanguageDictionary,  // the ".lang" dictionary translator of the locale
  kEnglish              // the English bundle, then the English dictionary
};

// One translator of the chain and how it was reached.
struct FallbackLink {
  FallbackRole role = FallbackRole::kLocale;
  // The locale or language asked for at this step: "fr-CA", "fr", "", "en".
  std::string request;
  // Served from ".lang" dictionary files; otherwise a ".properties" bundle.
  bool dictionary = false;
  XlateRef translator;  // never empty within a chain
};

// The answer of FallbackTranslator::Explain.
struct FallbackAnswer {
  const char* text = nullptr;          // null when no translator has the key
  const FallbackLink* link = nullptr;  // the one that answered, or null
  // One line such as `parent locale "fr": bundle MyApp fr`, or
  // `not found`.
  RYXLATE_PLUS_API std::string Describe() const;
};

// The chain of translators that serve one application and locale, asked key
// by key: each lookup answers from the first translator that has the key.
// For the locale "fr-CA" of "MyApp" the chain is, without duplicates:
//   the bundle that serves "fr-CA";
//   the bundles of its parent locales in the catalogue's order ("fr");
//   the default bundle;
//   the dictionary translator of "fr" and "CA";
//   the English bundle and the English dictionary translator.
// A handle: copies share one chain, which holds one reference on each of its
// translators until the last copy goes. The chain is fixed when it is built;
// one FallbackTranslator may be used by any number of threads at once. A
// moved-from one, or one built for a null or empty application, has an empty
// chain and answers null.
class RYXLATE_PLUS_API FallbackTranslator {
 public:
  // Looks up the chain for `application` and `locale` ("fr-CA" or "fr_CA";
  // null or "" means "en").
  FallbackTranslator(const char* application, const char* locale);

  // The chain for `application` and the user's locale,
  // LocaleFromEnvironment(); the environment is read once, here.
  static FallbackTranslator FromEnvironment(const char* application);

  // The text of `key` from the first translator that has it, or null (also
  // for a null key). The text stays valid while this object or a copy lives.
  const char* Translate(const char* key) const;
  // TranslatePlural on each translator in turn, each under the rules of its
  // own language; the first non-null answer, or null.
  const char* TranslatePlural(const char* key, long long n) const;
  // The text of `key` (the key itself when no translator has it) with the
  // positional inserts of CRyXlate::FormatMessage filled in.
  std::string Format(const char* key,
                     std::initializer_list<const char*> inserts) const;
  // As Format, with the plural form of `key` for `n`.
  std::string FormatPlural(const char* key, long long n,
                           std::initializer_list<const char*> inserts) const;
  // Which translator answers Translate(key), and its text.
  FallbackAnswer Explain(const char* key) const;
  // Which translator answers TranslatePlural(key, n), and its text.
  FallbackAnswer ExplainPlural(const char* key, long long n) const;

  // The chain, in the order it is asked.
  const std::vector<FallbackLink>& Chain() const;

 private:
  std::shared_ptr<const std::vector<FallbackLink>> m_Chain;
};

}  // namespace ryx

#endif  // RYXLATE_PLUS_H_
