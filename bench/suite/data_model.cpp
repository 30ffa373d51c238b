// SPDX-License-Identifier: Apache-2.0
#include "data_model.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>

namespace ryxbench {
namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : m_State(seed) {}
  uint64_t Next() {
    // The state steps by an odd constant modulo 2^64, so it takes on all 2^64 values before it
    // repeats; the lines below mix it into the output. Unsigned overflow wraps, which these steps
    // rely on.
    uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [lo, hi].
  std::size_t Between(std::size_t lo, std::size_t hi) {
    // Needs lo <= hi. Between(10, 60) takes the remainder by 51, 0 to 50, and adds 10.
    return lo + static_cast<std::size_t>(Next() % (hi - lo + 1));
  }

 private:
  uint64_t m_State;
};

// Words are drawn by index, so adding, removing or moving one changes the generated keys, and
// kDataVersion must go up. Words must not be empty and must start with a lower-case ASCII letter,
// since MakeKey capitalises the first one.
const char* const kKeyWords[] = {
    "app",       "dialog",      "settings", "network",  "proxy",
    "error",     "message",     "title",    "label",    "button",
    "tooltip",   "menu",        "file",     "edit",     "view",
    "help",      "status",      "report",   "print",    "export",
    "import",    "user",        "account",  "password", "login",
    "server",    "connection",  "timeout",  "retry",    "cancel",
    "confirm",   "delete",      "save",     "open",     "close",
    "search",    "filter",      "sort",     "column",   "row",
    "table",     "chart",       "preview",  "warning",  "info",
    "question",  "wizard",      "step",     "page",     "summary",
    "details",   "description", "name",     "value",    "unit",
    "date",      "time",        "format",   "language", "theme",
    "color",     "font",        "size",     "layout",   "toolbar",
    "panel",     "window",      "tab",      "list",     "item",
    "group",     "folder",      "document", "image",    "audio",
    "license",   "update",      "version",  "about",    "schedule",
    "job",       "queue",       "task",     "progress", "complete",
    "failed",    "invalid",     "missing",  "required", "optional",
    "advanced",  "general",     "security", "privacy",  "notification",
    "email",     "phone",       "address",  "country",  "region",
    "currency",  "amount",      "total",    "tax",      "discount",
    "invoice",   "order",       "customer", "product",  "catalog",
    "inventory", "warehouse",   "shipment", "payment",  "host",
};
constexpr std::size_t kKeyWordCount = sizeof(kKeyWords) / sizeof(kKeyWords[0]);

// Word pieces of each script; joined into words of one to four pieces.
const std::vector<std::string> kLatinPieces = {
    "a",   "e",   "i",   "o",   "u",    "ra",  "te",  "lo",  "ni",   "sa",
    "ver", "con", "pro", "men", "tion", "ing", "der", "ung", "ment", "ste",
    "ch",  "st",  "tr",  "pl",  "qu",   "er",  "en",  "an",  "el",   "is"};
// The pieces go unescaped into several file formats, so these tables must hold no quotes,
// backslashes or line breaks. As with the key words, a change here changes the data.
const std::vector<std::string> kFrenchPieces = {
    "é",    "è",  "à",  "ç",  "ê",  "eau", "ion", "par", "que", "les",
    "ment", "re", "de", "la", "te", "ne",  "ou",  "ai",  "on",  "fi"};
const std::vector<std::string> kGermanPieces = {
    "ä",   "ö",  "ü",  "ß",  "sch", "ein", "ung", "keit", "der", "die",
    "ver", "ge", "en", "er", "st",  "zu",  "au",  "ei",   "ch",  "te"};
const std::vector<std::string> kJapanesePieces = {
    "の",   "に",   "は",   "を",   "た",   "が",   "で",
    "て",   "と",   "し",   "ファ", "イル", "設定", "保存",
    "画面", "表示", "接続", "確認", "削除", "更新"};
const std::vector<std::string> kRussianPieces = {
    "ф",   "а",   "й",    "л",  "ни", "ко", "ра", "то", "ст", "ва",
    "ние", "про", "пере", "ть", "ся", "ен", "ов", "ск", "ий", "ая"};

// "en" and codes without a table of their own get the plain Latin pieces.
const std::vector<std::string>& PiecesOf(const char* locale) {
  if (std::strcmp(locale, "fr") == 0) return kFrenchPieces;
  if (std::strcmp(locale, "de") == 0) return kGermanPieces;
  if (std::strcmp(locale, "ja") == 0) return kJapanesePieces;
  if (std::strcmp(locale, "ru") == 0) return kRussianPieces;
  return kLatinPieces;
}

// XORs in a byte and then multiplies, as FNV-1a does. std::hash would not do, because its values
// may differ between standard libraries while the generator and the benchmarks must agree on the
// texts.
uint64_t LocaleSeed(const char* locale) {
  uint64_t h = 1469598103934665603ull;
  for (const char* p = locale; *p != 0; ++p) {
    h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
  }
  return h;
}

// Byte length of a text: mostly short labels, some sentences, a few long
// messages; 10 to 200 bytes.
std::size_t TextLength(Random& random) {
  // Of ten equally likely kinds, four give 10 to 60 bytes, four give 60 to 150 and two give 150 to
  // 200.
  uint64_t kind = random.Next() % 10;
  if (kind < 4) return random.Between(10, 60);
  if (kind < 8) return random.Between(60, 150);
  return random.Between(150, 200);
}

// Cuts `text` to at most `limit` bytes at a character boundary and removes
// trailing spaces.
void CutAt(std::string& text, std::size_t limit) {
  if (text.size() > limit) {
    // text[n] is the first byte to be cut off. While it is a UTF-8 continuation byte (binary
    // 10xxxxxx), the cut would split a character, so n moves back to that character's first byte.
    // "é" cut to 1 byte therefore becomes empty rather than half a character.
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.resize(n);
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

std::string MakeKey(Random& random) {
  std::size_t segments = random.Between(2, 5);
  std::string key;
  for (std::size_t s = 0; s < segments; ++s) {
    if (s > 0) key += '.';
    key += kKeyWords[random.Next() % kKeyWordCount];
    // The last word is often camel-cased from two words: "proxyHost".
    if (s + 1 == segments && random.Next() % 2 == 0) {
      std::string second = kKeyWords[random.Next() % kKeyWordCount];
      second[0] = static_cast<char>(std::toupper(second[0]));
      key += second;
    }
  }
  // Five segments of "notification" with a sixth one joined on and four dots come to 76 bytes, so
  // the limit can take effect. The cut may fall just behind a dot, which the next line removes;
  // the loop there ends because a key starts with a word.
  if (key.size() > 64) key.resize(64);
  while (key.back() == '.') key.pop_back();
  return key;
}

// Used for the duplicate check only; the stored keys keep their capitals.
std::string Lower(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(c));
  return out;
}

// Keys are drawn one after another and nothing but the loop's end depends on count. A shorter list
// is therefore the beginning of a longer one with the same seed, which is what makes the small key
// set the first part of the large one.
std::vector<std::string> MakeKeysFrom(uint64_t seed, std::size_t count,
                                      const char* prefix) {
  Random random(seed);
  std::vector<std::string> keys;
  keys.reserve(count);
  std::unordered_set<std::string> seen;
  while (keys.size() < count) {
    std::string key = prefix;
    key += MakeKey(random);
    // Drops short draws such as "tab.row" with 7 bytes; the loop goes on until count keys are
    // stored.
    if (key.size() < 8) continue;
    // A repeat gets the number of keys stored so far: "menu.file" drawn again after 120 keys
    // becomes "menu.file.120". If that is too long or also taken, it is dropped and the next draw
    // follows.
    if (!seen.insert(Lower(key)).second) {
      // Distinct ignoring case: number the repeats as real catalogues do.
      key += '.';
      key += std::to_string(keys.size());
      if (key.size() > 64) continue;
      if (!seen.insert(Lower(key)).second) continue;
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

}  // namespace

const std::vector<Locale>& SmallLocales() {
  static const std::vector<Locale> locales = {{"en", "EN", "English"},
                                              {"fr", "FR", "French"},
                                              {"de", "DE", "German"},
                                              {"ja", "JA", "Japanese"},
                                              {"ru", "RU", "Russian"}};
  return locales;
}

// Must keep kLookupLocale, since the lookup benchmarks read the large set as well.
const std::vector<Locale>& LargeLocales() {
  static const std::vector<Locale> locales = {
      {"fr", "FR", "French"}, {"de", "DE", "German"}, {"ja", "JA", "Japanese"}};
  return locales;
}

std::vector<std::string> MakeKeys(std::size_t count) {
  return MakeKeysFrom(0x5EEDu, count, "");
}

std::vector<std::string> MakeMissingKeys(std::size_t count) {
  return MakeKeysFrom(0xBADCAFEu, count, "missing.");
}

std::string MakeText(const char* locale, std::size_t index) {
  // Seeding from locale and index makes a text independent of the others, so it can be computed
  // alone and in any order.
  Random random(LocaleSeed(locale) ^ (index * 0x9E3779B97F4A7C15ull));
  const std::vector<std::string>& pieces = PiecesOf(locale);
  std::size_t length = TextLength(random);
  std::string text;
  bool latin = std::strcmp(locale, "ja") != 0 && std::strcmp(locale, "ru") != 0;
  // Goes at least 8 bytes past the wanted length, so that CutAt below shortens the text to that
  // length or slightly less.
  while (text.size() < length + 8) {
    if (!text.empty()) text += (random.Next() % 12 == 0) ? ", " : " ";
    std::size_t parts = random.Between(1, 4);
    std::string word;
    for (std::size_t p = 0; p < parts; ++p) {
      // Latin scripts mix in plain pieces so accents stay occasional.
      if (latin && random.Next() % 3 != 0) {
        word += kLatinPieces[random.Next() % kLatinPieces.size()];
      } else {
        word += pieces[random.Next() % pieces.size()];
      }
    }
    text += word;
  }
  // Only an ASCII letter is capitalised; an accented first letter starts with a byte outside this
  // range and stays as it is.
  if (latin && text[0] >= 'a' && text[0] <= 'z') text[0] -= 'a' - 'A';
  CutAt(text, length);
  // Cutting can go below the promised 10 bytes: with a length of 10, a three-byte character at
  // bytes 8 to 10 leaves 8. The suffix brings the text back above the minimum.
  if (text.size() < 10) text += " OK.......";
  CutAt(text, 200);
  return text;
}

std::vector<std::size_t> MakeKeyOrder(std::size_t count, uint64_t seed) {
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  Random random(seed);
  // Fisher-Yates shuffle: position i - 1 is swapped with one of 0 to i - 1, itself included, and
  // is then final. Counts of 0 and 1 skip the loop.
  for (std::size_t i = count; i > 1; --i) {
    std::swap(order[i - 1], order[random.Next() % i]);
  }
  return order;
}

std::string BundleName(std::size_t keys) {
  // A size other than kSmallKeys gets the large set's name, here and in the three functions below.
  return keys == kSmallKeys ? "BenchS" : "BenchL";
}
std::string DictionaryName(std::size_t keys) {
  return keys == kSmallKeys ? "DictS" : "DictL";
}
std::string GettextDomain(std::size_t keys) {
  return keys == kSmallKeys ? "bench_s" : "bench_l";
}
std::string IcuDir(std::size_t keys) { return keys == kSmallKeys ? "s" : "l"; }

}  // namespace ryxbench
