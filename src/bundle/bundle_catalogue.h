// SPDX-License-Identifier: Apache-2.0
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
// the type of the translator a bundle file caches; their bodies are in
// bundle_catalogue.cpp with that instantiation.
#ifndef RYXLATE_BUNDLE_BUNDLE_CATALOGUE_H_
#define RYXLATE_BUNDLE_BUNDLE_CATALOGUE_H_

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "RyXlate.h"
#include "RyXlateRef.h"
#include "bundle/char_ptr_with_hash.h"
#include "bundle/obj_hash_map.h"
#include "bundle/seeded_key_hash.h"
#include "common/cpa_lock.h"
#include "common/thread_safety.h"

namespace bnd {

// The longest locale whose fallback answer findBundle remembers as
// references; longer ones are resolved afresh at every lookup.
inline constexpr std::size_t kMaxRememberedLocaleLength = 256;

template <class T>
class RYXLATE_API BundleFile;
template <class T>
class RYXLATE_API BundleLocales;
template <class T>
class RYXLATE_API Bundles;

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
  T* getTranslator() const RYX_REQUIRES(m_Lock) { return m_Translator.get(); }
  // Stores `translator`, whose one reference the file keeps from now on.
  void setTranslator(T* translator) RYX_REQUIRES(m_Lock) {
    m_Translator = ryx::Ref<T>::Adopt(translator);
  }
  // Guards the translator field.
  CpaLock& getLock() RYX_RETURN_CAPABILITY(m_Lock) { return m_Lock; }

 private:
  // Builds the path in place (one block, no copy).
  template <class U>
  friend BundleFile<U>* InsertFile(BundleLocales<U>& locales,
                                   std::string_view directory,
                                   std::string_view fileName,
                                   std::string_view locale);

  std::string m_Path;
  ryx::Ref<T> m_Translator RYX_GUARDED_BY(m_Lock);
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
  using LocaleMap = ObjHashMap<BundleBase<T>*, GetBundleLocale, false, '\0'>;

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

  const std::string& getName() const { return m_Name; }
  CpaLock& getLock() { return m_Lock; }

 private:
  template <class U>
  friend std::pair<BundleBase<U>*, bool> TryAddEntry(
      BundleLocales<U>& locales, std::unique_ptr<BundleBase<U>> entry);
  template <class U>
  friend BundleBase<U>* FindEntry(BundleLocales<U>& locales,
                                  std::string_view locale);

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
  using NameKey = CharPtrWithHash<true, '\0'>;
  using NameMap = boost::unordered_flat_map<NameKey, BundleLocales<T>*,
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

  typename NameMap::const_iterator begin() const { return m_Names.begin(); }
  typename NameMap::const_iterator end() const { return m_Names.end(); }

 private:
  template <class U>
  friend BundleLocales<U>* FindLocales(const Bundles<U>& catalogue,
                                       const char* name);
  template <class U>
  friend BundleLocales<U>* FindOrAddLocales(Bundles<U>& catalogue,
                                            std::string_view name);

  NameMap m_Names;
};

// Adds `entry` to `locales` unless its locale is present already; returns
// the entry now in the map under that locale (an entry not added is
// deleted). Throws std::bad_alloc, deleting the entry.
template <class T>
BundleBase<T>* AddEntry(BundleLocales<T>& locales,
                        std::unique_ptr<BundleBase<T>> entry);

// AddEntry, and whether `entry` was the one added.
template <class T>
std::pair<BundleBase<T>*, bool> TryAddEntry(
    BundleLocales<T>& locales, std::unique_ptr<BundleBase<T>> entry);

// The entry of exactly `locale` (ASCII case ignored, no fallback) in
// `locales`, or null: findBundle(locale, false) for a text that need not be
// NUL-terminated and holds no NUL. Adds nothing, never throws.
template <class T>
BundleBase<T>* FindEntry(BundleLocales<T>& locales, std::string_view locale);

// The entries of bundle `name` (not null) in `catalogue`, or null.
template <class T>
BundleLocales<T>* FindLocales(const Bundles<T>& catalogue, const char* name);

// Bundles::insertFile for the scan, which passes views into the names it
// reads (none holding a NUL): each text is copied only into the entries
// that keep it, and each is hashed once per map it is looked up in. Throws
// std::bad_alloc; the catalogue keeps what was added before.
template <class T>
void InsertFile(Bundles<T>& catalogue, std::string_view directory,
                std::string_view fileName, std::string_view name,
                std::string_view locale);

// The entries of bundle `name` (no NUL in it) in `catalogue`, added empty
// when the bundle has none yet. Throws std::bad_alloc.
template <class T>
BundleLocales<T>* FindOrAddLocales(Bundles<T>& catalogue,
                                   std::string_view name);

// The second half of the InsertFile above, for a bundle's entries found
// already: registers the file `fileName` of `directory` under `locale`.
// Returns the file's entry when it was added, null when the locale was
// taken. Throws std::bad_alloc; `locales` keeps what was added before.
template <class T>
BundleFile<T>* InsertFile(BundleLocales<T>& locales, std::string_view directory,
                          std::string_view fileName, std::string_view locale);

}  // namespace bnd

// The one instantiation, with the translator interface, lives in
// bundle_catalogue.cpp.
extern template class ObjHashMap<bnd::BundleBase<CRyXlate>*,
                                 bnd::BundleLocales<CRyXlate>::GetBundleLocale,
                                 false, '\0'>;
extern template class bnd::BundleBase<CRyXlate>;
extern template class bnd::BundleFile<CRyXlate>;
extern template class bnd::BundleRef<CRyXlate>;
extern template class bnd::BundleLocales<CRyXlate>;
extern template class bnd::Bundles<CRyXlate>;

#endif  // RYXLATE_BUNDLE_BUNDLE_CATALOGUE_H_
