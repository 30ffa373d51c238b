// SPDX-License-Identifier: Apache-2.0
#include "bundle/properties_xlate.h"

#include <iostream>

#include "bundle/interned_keys.h"
#include "common/buffer_copy.h"
#include "common/diagnostics_log.h"
#include "common/resource_root.h"
#include "rules/locale.h"
#include "rules/log_text.h"

using ryx::internal::CopyMessage;

PropertiesXlate::PropertiesXlate(bnd::BundleBase<CRyXlate>* bundle)
    : m_Lock(1), m_Bundle(bundle) {
  m_Missing.max_load_factor(1.0f);
  SplitLocale(bundle->getLocale(), m_Language, m_Country);
}

PropertiesXlate::~PropertiesXlate() = default;

void PropertiesXlate::AddRef() { m_Lock.AddRef(); }

// The count lives in m_Lock, a member of this object, so ReleaseIsLast() must have returned before
// the delete destroys it. Nothing may touch a member after that.
void PropertiesXlate::Release() {
  if (m_Lock.ReleaseIsLast()) delete this;
}

const char* PropertiesXlate::getApplication() const {
  return m_Bundle->getName().c_str();
}
// Points into a member set only in the constructor, so the pointer stays good until the last
// Release().
const char* PropertiesXlate::getISO() const { return m_Language.c_str(); }
const char* PropertiesXlate::getCountry() const { return m_Country.c_str(); }
const char* PropertiesXlate::getLongName() const { return nullptr; }
const char* PropertiesXlate::getCharSet() const { return nullptr; }
int64_t PropertiesXlate::getInc() const { return 0; }
const char* PropertiesXlate::getImageDir() const { return nullptr; }
const char* PropertiesXlate::getDirection() const { return nullptr; }
const char* PropertiesXlate::getPromptSuffix() { return nullptr; }

bool PropertiesXlate::getDirectory(char* buffer, size_t size, const char*) {
  // Leaves the caller a terminated string to read even when the result is ignored.
  CopyMessage(buffer, size, "");
  return false;
}

bool PropertiesXlate::ButtonTranslate(char* buffer, size_t size, const char*) {
  CopyMessage(buffer, size, "");
  return false;
}

bool PropertiesXlate::PromptTranslate(char* buffer, size_t size, const char*,
                                      const char*) {
  CopyMessage(buffer, size, "");
  return false;
}

const char* PropertiesXlate::getDirectory(const char*) { return nullptr; }
const char* PropertiesXlate::ButtonTranslate(const char*) { return nullptr; }

const char* PropertiesXlate::Translate(const char* key) {
  if (key == nullptr) return nullptr;
  // One hash of the key finds it in the table and, when missing, in the set
  // of keys already reported.
  const TranslationProbe probe(key);
  // The table no longer changes once the translator is handed out.
  const auto found = m_Table.find(probe);
  if (found != m_Table.end()) return found->second.c_str();

  // Only a miss gets here. The search, the insert and the log line share one hold of the lock, so
  // two threads missing the same key at once log it once.
  CpaLockGuard guard(m_Lock);
  if (m_Missing.find(probe) != m_Missing.end()) return nullptr;
  // The set keeps a pointer, not a copy, and the caller's key may be gone after the call; the
  // interned text stays. After a miss of "Greeting", a miss of "GREETING" finds that entry and
  // logs nothing.
  m_Missing.insert(TranslationKey(getCachedKey(key)));
  WriteLogLine(g_root, m_Bundle->getBundleFile()->getPath(), ryx::kKeyNotFound,
               key);
  return nullptr;
}

bool PropertiesXlate::Translate(char* buffer, size_t size, const char* key,
                                const char* defaultText) {
  const char* text = Translate(key);
  // A key stored with an empty value yields "" rather than null, so it counts as found and the
  // default text is not used.
  if (text != nullptr) {
    CopyMessage(buffer, size, text);
    return true;
  }
  CopyMessage(buffer, size, defaultText != nullptr ? defaultText : "");
  return false;
}

// Takes no lock, since it reads the table and not m_Missing. Entries come in no fixed order, each
// key in its stored spelling.
void PropertiesXlate::dump() {
  std::cout << "Xlate " << m_Bundle->getName() << "/" << m_Bundle->getLocale()
            << std::endl;
  for (const auto& entry : m_Table) {
    std::cout << "   " << entry.first.text() << "=>" << entry.second
              << std::endl;
  }
  std::cout << std::endl;
}
