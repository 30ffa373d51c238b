// The bundle catalogue: the ".properties" files of one scan of the resource
// directory, by bundle name and locale, with locale fallback.
//
// Bundle names compare case-sensitively, locales ignoring ASCII case; the
// empty locale names a bundle's default file. A locale without a file of its
// own is served by the file of its nearest parent locale (fr-CA by fr, fr by
// the default), and the answer is remembered as a reference entry:
//
//   bnd::Bundles<CRyXlate> catalogue;
//   catalogue.insertFile("/res", "App_fr.properties", "App", "fr");
//   bnd::BundleLocales<CRyXlate>* app = catalogue.findLocales("App");
//   bnd::BundleBase<CRyXlate>* entry = app->findBundle("fr-CA", true);
//   entry->getBundleFile()->getPath();   // "/res/App_fr.properties"
//
// The templates are instantiated once, with the translator interface as `T`,
// the type of the translator a bundle file caches (bundle_catalogue.cpp).
#ifndef RYXLATE_BUNDLE_BUNDLE_CATALOGUE_H_
#define RYXLATE_BUNDLE_BUNDLE_CATALOGUE_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/unordered_map.hpp>

#include "RyXlate.h"
#include "bundle/char_ptr_with_hash.h"
#include "bundle/obj_hash_map.h"
#include "bundle/seeded_key_hash.h"
#include "common/cpa_lock.h"
#include "rules/bundle_names.h"
#include "rules/locale.h"

namespace bnd {

// The longest locale whose fallback answer findBundle remembers as
// references; longer ones are resolved afresh at every lookup.
inline constexpr std::size_t kMaxRememberedLocaleLength = 256;

template <class T>
class RYXLATE_API BundleFile;

// A catalogue entry: a bundle name and a locale ("" for the default bundle).
template <class T>
class RYXLATE_API BundleBase {
 public:
  BundleBase(const std::string& name, const std::string& locale);
  BundleBase(const BundleBase&) = delete;
  BundleBase& operator=(const BundleBase&) = delete;

  // True for an entry backed by a file, false for a reference.
  virtual bool isFile() const = 0;
  // The file that serves this entry.
  virtual BundleFile<T>* getBundleFile() = 0;
  // True for the default file and for entries that resolve through a default.
  virtual bool isDefault() const = 0;
  virtual ~BundleBase();

  const std::string& getName() const { return m_Name; }
  const std::string& getLocale() const { return m_Locale; }

 private:
  std::string m_Name;
  std::string m_Locale;
};

// An entry backed by one file; it caches the translator built from the file.
template <class T>
class RYXLATE_API BundleFile : public BundleBase<T> {
 public:
  // `path` is the scanned directory, "/" and the file's name.
  BundleFile(const std::string& name, const std::string& locale,
             const std::string& path);

  bool isFile() const override;
  BundleFile<T>* getBundleFile() override;
  // True exactly when the locale is empty.
  bool isDefault() const override;
  // Gives back the translator's reference, if there is one.
  ~BundleFile() override;

  const std::string& getPath() const { return m_Path; }
  // The cached translator, or null until the first lookup has built it.
  // Read and written under getLock().
  T* getTranslator() const { return m_Translator; }
  // Stores `translator`, whose one reference the file keeps from now on.
  void setTranslator(T* translator) { m_Translator = translator; }
  // Guards the translator field.
  CpaLock& getLock() { return m_Lock; }

 private:
  std::string m_Path;
  T* m_Translator;
  CpaLock m_Lock;
};

// An entry for a locale served by another locale's file of the same bundle.
template <class T>
class RYXLATE_API BundleRef : public BundleBase<T> {
 public:
  // `target` is never a reference itself; `isDefault` is passed on from the
  // entry the reference was derived from.
  BundleRef(const std::string& name, const std::string& locale,
            BundleFile<T>* target, bool isDefault);

  bool isFile() const override;
  BundleFile<T>* getBundleFile() override;
  bool isDefault() const override;
  ~BundleRef() override;

 private:
  BundleFile<T>* m_Target;
  bool m_Default;
};

// All entries of one bundle name, keyed by locale ignoring ASCII case. Owns
// its entries. Once the catalogue is published, every findBundle with
// fallback runs under getLock().
template <class T>
class RYXLATE_API BundleLocales {
 public:
  // Yields the characters of an entry's locale, the key of the locale map.
  struct GetBundleLocale {
    const char* operator()(BundleBase<T>* const& entry) const {
      return entry->getLocale().c_str();
    }
  };
  using LocaleMap = ObjHashMap<BundleBase<T>*, GetBundleLocale, false, (char)0>;

  explicit BundleLocales(const std::string& name);
  BundleLocales(const BundleLocales&) = delete;
  BundleLocales& operator=(const BundleLocales&) = delete;
  // Deletes every entry, after the map no longer points into them.
  ~BundleLocales();

  // The entry of `locale`. Without one, and with `fallback`, the entry of the
  // nearest parent locale that has one (cut at the last "-", or at the last
  // "_" when there is no "-", down to ""); the requested locale and every
  // parent passed on the way are then remembered as references to its file.
  // Null when nothing serves the locale; then nothing is added.
  BundleBase<T>* findBundle(const std::string& locale, bool fallback);
  // Adds `entry` unless its locale is present already; returns the entry now
  // in the map under that locale (an entry not added is deleted).
  BundleBase<T>* addEntry(std::unique_ptr<BundleBase<T>> entry);

  const std::string& getName() const { return m_Name; }
  CpaLock& getLock() { return m_Lock; }

 private:
  std::string m_Name;
  LocaleMap m_Locales;
  CpaLock m_Lock;
  // The length of the longest locale in m_Locales: no longer parent can be
  // there, so the fallback looks none of them up (each lookup hashes the
  // whole parent).
  std::size_t m_LongestLocale = 0;
};

// The catalogue: bundle name (case-sensitive) to its entries. Owns them.
template <class T>
class RYXLATE_API Bundles {
 public:
  using NameKey = CharPtrWithHash<true, (char)0>;
  using NameMap = boost::unordered_map<NameKey, BundleLocales<T>*,
                                       SeededKeyHash<NameKey>,
                                       SeededKeyEqual<NameKey>>;

  Bundles();
  Bundles(const Bundles&) = delete;
  Bundles& operator=(const Bundles&) = delete;
  ~Bundles();

  // Registers the file `fileName` of `directory` (path: directory, "/",
  // fileName) under `name` and `locale`, unless the bundle has an entry for
  // that locale already. A locale whose third character is "_" also gets a
  // reference under the same text with "-" for every "_" from there on
  // (fr_CA: fr-CA), unless that locale is taken.
  void insertFile(const std::string& directory, const std::string& fileName,
                  const std::string& name, const std::string& locale);
  // The entries of bundle `name`, or null.
  BundleLocales<T>* findLocales(const char* name) const;

  typename NameMap::const_iterator begin() const { return m_Names.begin(); }
  typename NameMap::const_iterator end() const { return m_Names.end(); }

 private:
  NameMap m_Names;
};

// ---------------------------------------------------------------------------
// Implementation.

template <class T>
BundleBase<T>::BundleBase(const std::string& name, const std::string& locale)
    : m_Name(name), m_Locale(locale) {}

template <class T>
BundleBase<T>::~BundleBase() = default;

template <class T>
BundleFile<T>::BundleFile(const std::string& name, const std::string& locale,
                          const std::string& path)
    : BundleBase<T>(name, locale), m_Path(path), m_Translator(nullptr) {}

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
BundleFile<T>::~BundleFile() {
  if (m_Translator != nullptr) {
    m_Translator->Release();
    m_Translator = nullptr;
  }
}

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
BundleBase<T>* BundleLocales<T>::addEntry(std::unique_ptr<BundleBase<T>> entry) {
  const auto [where, added] = m_Locales.insert(entry.get());
  if (added) {
    m_LongestLocale = std::max(m_LongestLocale, entry->getLocale().size());
    entry.release();
  }
  return where->second;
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
    addEntry(std::make_unique<BundleRef<T>>(
        target->getName(), std::string(text, lengths[k]), target, isDefault));
  }
  return addEntry(std::make_unique<BundleRef<T>>(
      target->getName(), std::string(text, length), target, isDefault));
}

template <class T>
Bundles<T>::Bundles() {
  m_Names.max_load_factor(1.0f);
}

template <class T>
Bundles<T>::~Bundles() {
  // Each node goes before its object, whose name its key points at; nothing
  // is allocated (see ~BundleLocales).
  for (auto it = m_Names.begin(); it != m_Names.end();) {
    BundleLocales<T>* locales = it->second;
    it = m_Names.erase(it);
    delete locales;
  }
}

template <class T>
BundleLocales<T>* Bundles<T>::findLocales(const char* name) const {
  const auto found = m_Names.find(NameKey(name));
  return found == m_Names.end() ? nullptr : found->second;
}

template <class T>
void Bundles<T>::insertFile(const std::string& directory,
                            const std::string& fileName,
                            const std::string& name,
                            const std::string& locale) {
  const std::string path = directory + "/" + fileName;
  BundleLocales<T>* locales = findLocales(name.c_str());
  if (locales == nullptr) {
    auto created = std::make_unique<BundleLocales<T>>(name);
    m_Names.emplace(NameKey(created->getName().c_str()), created.get());
    locales = created.release();
  }
  if (locales->findBundle(locale, false) != nullptr) return;
  BundleBase<T>* file =
      locales->addEntry(std::make_unique<BundleFile<T>>(name, locale, path));

  if (const std::string alias = ryx::BundleLocaleAlias(locale); !alias.empty()) {
    if (locales->findBundle(alias, false) == nullptr) {
      locales->addEntry(std::make_unique<BundleRef<T>>(
          name, alias, file->getBundleFile(), file->isDefault()));
    }
  }
}

}  // namespace bnd

// The one instantiation, with the translator interface, lives in
// bundle_catalogue.cpp.
extern template class ObjHashMap<bnd::BundleBase<CRyXlate>*,
                                 bnd::BundleLocales<CRyXlate>::GetBundleLocale,
                                 false, (char)0>;
extern template class bnd::BundleBase<CRyXlate>;
extern template class bnd::BundleFile<CRyXlate>;
extern template class bnd::BundleRef<CRyXlate>;
extern template class bnd::BundleLocales<CRyXlate>;
extern template class bnd::Bundles<CRyXlate>;

#endif  // RYXLATE_BUNDLE_BUNDLE_CATALOGUE_H_
