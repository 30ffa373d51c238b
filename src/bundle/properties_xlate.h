// SPDX-License-Identifier: Apache-2.0
// PropertiesXlate: the translator built from one ".properties" bundle file.
//
// Only plain text lookup is backed by data: the table of the one file, read
// once before the translator is handed out and never changed afterwards, so
// a hit takes no lock and allocates nothing. Button, prompt and directory
// requests find nothing; of the language attributes only the language and
// country (from the file's locale) are set. Each key not found is logged once
// per translator, ignoring ASCII case:
//
//   <file path> key not found: <key>
#ifndef RYXLATE_BUNDLE_PROPERTIES_XLATE_H_
#define RYXLATE_BUNDLE_PROPERTIES_XLATE_H_

#include <cstdint>
#include <string>

#include "RyXlate.h"
#include "bundle/bundle_catalogue.h"
#include "bundle/translation_table.h"
#include "common/counted_lock.h"

class RYXLATE_API PropertiesXlate : public CRyXlate {
 public:
  // A translator with an empty table and one reference, for the bundle file
  // `bundle` (not owned; outlives the translator). Language and country come
  // from the bundle's locale.
  explicit PropertiesXlate(bnd::BundleBase<CRyXlate>* bundle);
  PropertiesXlate(const PropertiesXlate&) = delete;
  PropertiesXlate& operator=(const PropertiesXlate&) = delete;

  void Release() override;
  void AddRef() override;
  // The bundle name.
  const char* getApplication() const override;
  // The language and country of the bundle's locale, as spelled; "" when
  // absent.
  const char* getISO() const override;
  const char* getCountry() const override;
  // Not set for a bundle: null (getInc: 0).
  const char* getLongName() const override;
  const char* getCharSet() const override;
  int64_t getInc() const override;
  const char* getImageDir() const override;
  const char* getDirection() const override;
  const char* getPromptSuffix() override;
  // The buffer forms write nothing when `size` is 0.
  // Always "" and false.
  bool getDirectory(char* buffer, size_t size, const char* name) override;
  // The text of `key` into the buffer, cut to size - 1 bytes; true when found.
  // Otherwise `defaultText` (when not null) or "" and false.
  bool Translate(char* buffer, size_t size, const char* key,
                 const char* defaultText) override;
  // Always "" and false; the default text is not used.
  bool ButtonTranslate(char* buffer, size_t size, const char* button) override;
  bool PromptTranslate(char* buffer, size_t size, const char* key,
                       const char* defaultText) override;
  // Always null.
  const char* getDirectory(const char* name) override;
  // The text of `key` (ASCII case ignored), valid while the translator lives;
  // null for a null or unknown key.
  const char* Translate(const char* key) override;
  // Always null.
  const char* ButtonTranslate(const char* button) override;
  ~PropertiesXlate() override;

  // Prints the bundle's name and locale and every entry to standard output.
  void dump();

  // The table, for the translator's creator to fill before anyone else can
  // see the translator.
  TranslationTable& table() { return m_Table; }

 private:
  TranslationTable m_Table;
  MissingKeySet m_Missing RYX_GUARDED_BY(m_Lock);
  // Guards m_Missing; counts the references, one from the start.
  CountedLock m_Lock;
  bnd::BundleBase<CRyXlate>* m_Bundle;
  std::string m_Language;
  std::string m_Country;
};

#endif  // RYXLATE_BUNDLE_PROPERTIES_XLATE_H_
