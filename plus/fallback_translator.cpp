// SPDX-License-Identifier: Apache-2.0
// FallbackTranslator: lookups key by key along a fixed chain.
#include <cstring>
#include <string>
#include <vector>

#include "fallback_chain.h"

namespace ryx {
namespace {

// Answers each key from the first translator in a fixed chain that has a text for it, so two keys
// may be answered by different links. The constructor builds the chain once through
// BuildFallbackChain and holds it as a shared const vector. Explain and ExplainPlural walk it,
// Translate and TranslatePlural keep only the text, and Format and FormatPlural put inserts into
// that text, or into the key itself when no link answers.
const std::vector<FallbackLink>& EmptyChain() {
  static const std::vector<FallbackLink>* empty = new std::vector<FallbackLink>;
  return *empty;
}

const char* RoleName(FallbackRole role) {
  switch (role) {
    case FallbackRole::kLocale:
      return "locale";
    case FallbackRole::kParentLocale:
      return "parent locale";
    case FallbackRole::kDefaultBundle:
      return "default bundle";
    case FallbackRole::kLanguageDictionary:
      return "language dictionary";
    case FallbackRole::kEnglish:
      return "English";
  }
  return "?";
}

// Fills `templ` with the inserts. CRyXlate::FormatMessage writes into a
// buffer and cuts what does not fit, so a result that fills the buffer is
// made again in a larger one.
std::string FillInserts(const char* templ,
                        std::initializer_list<const char*> inserts) {
  std::vector<const char*> args(inserts.begin(), inserts.end());
  // A first guess that usually avoids a second pass: a 10-byte template with one 5-byte insert
  // gets 10 + 64 + 14 = 88 bytes. A null insert counts as 4.
  std::size_t size = std::strlen(templ) + 64;
  for (const char* a : args) size += a != nullptr ? 2 * std::strlen(a) + 4 : 4;
  std::string out;
  for (;;) {
    out.assign(size, '\0');
    CRyXlate::FormatMessage(out.data(), size, templ, args.size(), args.data());
    const std::size_t length = std::strlen(out.c_str());
    // A text that ends exactly at the buffer's end looks the same as a cut one, so it is made
    // again: with 88 bytes, length 86 is accepted and 87 is retried with 176.
    if (length + 1 < size) {
      out.resize(length);
      return out;
    }
    size *= 2;
  }
}

// The first link whose translator answers `lookup`.
template <class Lookup>
FallbackAnswer FirstAnswer(const std::vector<FallbackLink>& chain,
                           Lookup lookup) {
  FallbackAnswer answer;
  for (const FallbackLink& link : chain) {
    // Only null passes the key on to the next link; an empty text counts as an answer and ends the
    // walk.
    if (const char* text = lookup(link.translator.get())) {
      answer.text = text;
      // Points into the chain's vector, so the answer's link must not be used after the chain is
      // gone.
      answer.link = &link;
      break;
    }
  }
  return answer;
}

}  // namespace

std::string FallbackAnswer::Describe() const {
  if (link == nullptr) return "not found";
  CRyXlate* t = link->translator.get();
  std::string description = RoleName(link->role);
  // The default bundle is stored with an empty request, so there is nothing to quote.
  if (link->role != FallbackRole::kDefaultBundle) {
    description += " \"" + link->request + "\"";
  }
  description += link->dictionary ? ": dictionary " : ": bundle ";
  description += t->getApplication() != nullptr ? t->getApplication() : "";
  const std::string iso = t->getISO() != nullptr ? t->getISO() : "";
  const std::string country = t->getCountry() != nullptr ? t->getCountry() : "";
  if (iso.empty()) {
    description += " (no locale)";
  } else {
    description += " " + iso;
    if (!country.empty()) description += "-" + country;
  }
  return description;
}

FallbackTranslator::FallbackTranslator(const char* application,
                                       const char* locale)
    : m_Chain(std::make_shared<const std::vector<FallbackLink>>(
          plus_internal::BuildFallbackChain(application, locale))) {}

const std::vector<FallbackLink>& FallbackTranslator::Chain() const {
  return m_Chain != nullptr ? *m_Chain : EmptyChain();
}

FallbackAnswer FallbackTranslator::Explain(const char* key) const {
  if (key == nullptr) return {};
  return FirstAnswer(Chain(), [key](CRyXlate* t) { return t->Translate(key); });
}

FallbackAnswer FallbackTranslator::ExplainPlural(const char* key,
                                                 long long n) const {
  if (key == nullptr) return {};
  return FirstAnswer(Chain(), [key, n](CRyXlate* t) {
    // The qualified name picks the free function; inside this class a plain TranslatePlural would
    // find the member.
    return ryx::TranslatePlural(t, key, n);
  });
}

const char* FallbackTranslator::Translate(const char* key) const {
  return Explain(key).text;
}

const char* FallbackTranslator::TranslatePlural(const char* key,
                                                long long n) const {
  return ExplainPlural(key, n).text;
}

std::string FallbackTranslator::Format(
    const char* key, std::initializer_list<const char*> inserts) const {
  // The key doubles as the template when nothing answers, and FillInserts measures it with strlen,
  // so null must become an empty string first.
  if (key == nullptr) key = "";
  const char* templ = Translate(key);
  return FillInserts(templ != nullptr ? templ : key, inserts);
}

std::string FallbackTranslator::FormatPlural(
    const char* key, long long n,
    std::initializer_list<const char*> inserts) const {
  if (key == nullptr) key = "";
  const char* templ = TranslatePlural(key, n);
  return FillInserts(templ != nullptr ? templ : key, inserts);
}

}  // namespace ryx
