// SPDX-License-Identifier: Apache-2.0
// The catalogue classes of the library, instantiated with the translator
// interface and exported.
#include "bundle/bundle_catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/bundle_registration.h"
#include "rules/locale.h"

namespace bnd {

template <class T>
BundleBase<T>::BundleBase(const std::string& name, const std::string& locale)
    : m_Name(name), m_Locale(locale) {}

template <class T>
BundleBase<T>::~BundleBase() = default;

template <class T>
BundleFile<T>::BundleFile(const std::string& name, const std::string& locale,
                          const std::string& path)
    : BundleBase<T>(name, locale), m_Path(path) {}

template <class T>
bool BundleFile<T>::isFile() const {
  return true;
}

template <class T>
BundleFile<T>* BundleFile<T>::getBundleFile() {
  return this;
}

template <class T>
bool BundleFile<T>::isDefault() const {
  return this->getLocale().empty();
}

template <class T>
BundleFile<T>::~BundleFile() = default;

template <class T>
BundleRef<T>::BundleRef(const std::string& name, const std::string& locale,
                        BundleFile<T>* target, bool isDefault)
    : BundleBase<T>(name, locale), m_Target(target), m_Default(isDefault) {}

template <class T>
bool BundleRef<T>::isFile() const {
  return false;
}

template <class T>
BundleFile<T>* BundleRef<T>::getBundleFile() {
  return m_Target;
}

template <class T>
bool BundleRef<T>::isDefault() const {
  return m_Default;
}

template <class T>
BundleRef<T>::~BundleRef() = default;

template <class T>
BundleLocales<T>::BundleLocales(const std::string& name) : m_Name(name) {}

template <class T>
BundleLocales<T>::~BundleLocales() {
  // Nothing is allocated here: a destructor that runs while a failed scan
  // unwinds must not itself fail for want of memory. The keys point into the
  // entries, but clear() only frees the nodes and reads no key.
  for (const auto& item : m_Locales) delete item.second;
  m_Locales.clear();
}

template <class T>
std::pair<BundleBase<T>*, bool> TryAddEntry(
    BundleLocales<T>& locales, std::unique_ptr<BundleBase<T>> entry) {
  const auto [where, added] = locales.m_Locales.insert(entry.get());
  if (added) {
    locales.m_LongestLocale =
        std::max(locales.m_LongestLocale, entry->getLocale().size());
    entry.release();
  }
  return {where->second, added};
}

template <class T>
BundleBase<T>* AddEntry(BundleLocales<T>& locales,
                        std::unique_ptr<BundleBase<T>> entry) {
  return TryAddEntry(locales, std::move(entry)).first;
}

template <class T>
BundleBase<T>* BundleLocales<T>::findBundle(const std::string& locale,
                                            bool fallback) {
  using Key = typename LocaleMap::Key;
  const char* text = locale.c_str();
  const auto exact = m_Locales.find(Key(text));
  if (exact != m_Locales.end()) return exact->second;
  const std::size_t length = std::strlen(text);
  if (length == 0 || !fallback) return nullptr;

  // The parent locales, longest first, with their hashes from one pass over
  // the text (so a long locale costs linear time).
  const std::vector<std::size_t> lengths =
      ryx::ParentLocaleLengths(std::string_view(text, length));
  std::vector<uint64_t> hashes(lengths.size());
  uint64_t hash = 0;
  std::size_t hashed = 0;
  for (std::size_t k = lengths.size(); k-- > 0;) {
    for (; hashed < lengths[k]; ++hashed) {
      hash = Key::Extend(hash, static_cast<unsigned char>(text[hashed]));
    }
    hashes[k] = hash;
  }

  std::string parent(text, length);
  std::size_t index = 0;
  BundleBase<T>* found = nullptr;
  for (; index < lengths.size(); ++index) {
    if (lengths[index] > m_LongestLocale) continue;
    parent.resize(lengths[index]);
    const auto entry = m_Locales.find(Key(parent.c_str(), hashes[index]));
    if (entry != m_Locales.end()) {
      found = entry->second;
      break;
    }
  }
  if (found == nullptr) return nullptr;
  // A locale longer than any real one is answered but not remembered: its
  // references would cost memory quadratic in its length, and a host may pass
  // locales straight from outside.
  if (length > kMaxRememberedLocaleLength) return found;

  // Remember the answer for every parent passed on the way and for the
  // requested locale, each pointing straight at the file.
  BundleFile<T>* target = found->getBundleFile();
  const bool isDefault = found->isDefault();
  for (std::size_t k = index; k-- > 0;) {
    AddEntry<T>(*this, std::make_unique<BundleRef<T>>(
                           target->getName(), std::string(text, lengths[k]),
                           target, isDefault));
  }
  return AddEntry<T>(*this, std::make_unique<BundleRef<T>>(
                                target->getName(), std::string(text, length),
                                target, isDefault));
}

template <class T>
Bundles<T>::Bundles() = default;

template <class T>
Bundles<T>::~Bundles() {
  // Nothing is allocated (see ~BundleLocales); the keys point at the names
  // of the objects, but clear() reads no key.
  for (const auto& item : m_Names) delete item.second;
  m_Names.clear();
}

template <class T>
BundleLocales<T>* FindLocales(const Bundles<T>& catalogue, const char* name) {
  const auto found = catalogue.m_Names.find(SeededKeyProbe<true>(name));
  return found == catalogue.m_Names.end() ? nullptr : found->second;
}

template <class T>
void Bundles<T>::insertFile(const std::string& directory,
                            const std::string& fileName,
                            const std::string& name,
                            const std::string& locale) {
  // The maps compare keys as NUL-terminated texts, so the texts end at their
  // first NUL here as well.
  InsertFile(*this, directory, fileName, std::string_view(name.c_str()),
             std::string_view(locale.c_str()));
}

template <class T>
BundleBase<T>* FindEntry(BundleLocales<T>& locales, std::string_view locale) {
  const auto found = FindByProbe(
      locales.m_Locales, SeededKeyProbe<false>(locale.data(), locale.size()));
  return found == locales.m_Locales.end() ? nullptr : found->second;
}

template <class T>
BundleLocales<T>* FindOrAddLocales(Bundles<T>& catalogue,
                                   std::string_view name) {
  using NameKey = typename Bundles<T>::NameKey;
  const SeededKeyProbe<true> probe(name.data(), name.size());
  const auto found = catalogue.m_Names.find(probe);
  if (found != catalogue.m_Names.end()) return found->second;
  auto created = std::make_unique<BundleLocales<T>>(std::string(name));
  catalogue.m_Names.emplace(NameKey(created->getName().c_str()), created.get());
  return created.release();
}

template <class T>
BundleFile<T>* InsertFile(BundleLocales<T>& locales, std::string_view directory,
                          std::string_view fileName, std::string_view locale) {
  // Each entry is made first and kept only when its locale is free: one
  // search of the locale map per entry (a taken locale, which is rare, costs
  // the entry made in vain).
  BundleFile<T>* file = nullptr;
  ryx::RegisterBundleFileBy(locale, [&](std::string_view entry, bool isFile) {
    if (isFile) {
      auto made = std::make_unique<BundleFile<T>>(
          locales.getName(), std::string(entry), std::string());
      std::string& path = made->m_Path;
      path.reserve(directory.size() + 1 + fileName.size());
      path.append(directory);
      path.push_back('/');
      path.append(fileName);
      BundleFile<T>* const candidate = made.get();
      if (!TryAddEntry<T>(locales, std::move(made)).second) return false;
      file = candidate;
      return true;
    }
    return TryAddEntry<T>(locales, std::make_unique<BundleRef<T>>(
                                       locales.getName(), std::string(entry),
                                       file, file->isDefault()))
        .second;
  });
  return file;
}

template <class T>
void InsertFile(Bundles<T>& catalogue, std::string_view directory,
                std::string_view fileName, std::string_view name,
                std::string_view locale) {
  InsertFile(*FindOrAddLocales(catalogue, name), directory, fileName, locale);
}

}  // namespace bnd

template class ObjHashMap<bnd::BundleBase<CRyXlate>*,
                          bnd::BundleLocales<CRyXlate>::GetBundleLocale, false,
                          '\0'>;
template class bnd::BundleBase<CRyXlate>;
template class bnd::BundleFile<CRyXlate>;
template class bnd::BundleRef<CRyXlate>;
template class bnd::BundleLocales<CRyXlate>;
template class bnd::Bundles<CRyXlate>;
template bnd::BundleBase<CRyXlate>* bnd::AddEntry(
    bnd::BundleLocales<CRyXlate>&, std::unique_ptr<bnd::BundleBase<CRyXlate>>);
template std::pair<bnd::BundleBase<CRyXlate>*, bool> bnd::TryAddEntry(
    bnd::BundleLocales<CRyXlate>&, std::unique_ptr<bnd::BundleBase<CRyXlate>>);
template bnd::BundleLocales<CRyXlate>* bnd::FindLocales(
    const bnd::Bundles<CRyXlate>&, const char*);
template void bnd::InsertFile(bnd::Bundles<CRyXlate>&, std::string_view,
                              std::string_view, std::string_view,
                              std::string_view);
template bnd::BundleLocales<CRyXlate>* bnd::FindOrAddLocales(
    bnd::Bundles<CRyXlate>&, std::string_view);
template bnd::BundleFile<CRyXlate>* bnd::InsertFile(
    bnd::BundleLocales<CRyXlate>&, std::string_view, std::string_view,
    std::string_view);
template bnd::BundleBase<CRyXlate>* bnd::FindEntry(
    bnd::BundleLocales<CRyXlate>&, std::string_view);
