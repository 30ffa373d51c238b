// SPDX-License-Identifier: Apache-2.0
// The lookups, attributes and reference counting of a dictionary translator.
//
// A translator is shared by every thread that looks it up through the cache.
// Its dictionaries are filled by the constructor and never change afterwards,
// so a hit is one read of a search of its table with no lock at all. A miss is
// remembered in a separate set under the translator's own lock, which keeps
// the "key not found" line to one per key and dictionary.
#include "dictionary/real_xlate.h"

#include <cstring>
#include <string_view>

#include "common/buffer_copy.h"
#include "dictionary/dictionary_log.h"
#include "rules/log_text.h"

CRealRyXlate::~CRealRyXlate() = default;

void CRealRyXlate::AddRef() { m_Lock.AddRef(); }

void CRealRyXlate::Release() {
  // With no reference taken, this Release ends the translator.
  if (m_Lock.ReleaseIsLast()) delete this;
}

int64_t ReferenceCount(const CRealRyXlate& translator) {
  return translator.m_Lock.Count();
}

const char* CRealRyXlate::getApplication() const {
  return m_Application.c_str();
}
const char* CRealRyXlate::getISO() const { return m_ISO.c_str(); }
const char* CRealRyXlate::getCountry() const { return m_Country.c_str(); }
const char* CRealRyXlate::getLongName() const { return m_LongName; }
const char* CRealRyXlate::getCharSet() const { return m_CharSet.c_str(); }
int64_t CRealRyXlate::getInc() const { return m_Inc; }
const char* CRealRyXlate::getImageDir() const { return m_ImageDir; }
const char* CRealRyXlate::getDirection() const { return m_Direction.c_str(); }
const char* CRealRyXlate::getPromptSuffix() { return m_PromptSuffix; }
const char* CRealRyXlate::getVisualCode() const { return m_VisualCode.c_str(); }

bool RememberMiss(CRealRyXlate& translator, const Dictionary& dictionary,
                  const char* key) {
  CpaLockGuard guard(translator.m_Lock);
  CRealRyXlate::MissedKeys& missed =
      &dictionary == &translator.m_Texts     ? translator.m_MissedTexts
      : &dictionary == &translator.m_Buttons ? translator.m_MissedButtons
                                             : translator.m_MissedDirectories;
  // Searched first, so asking again for a known miss allocates nothing.
  if (missed.find(std::string_view(key)) != missed.end()) return false;
  missed.emplace(key);
  return true;
}

const char* CRealRyXlate::Translate(const Dictionary& dictionary,
                                    const char* key) {
  if (key == nullptr || *key == 0) return nullptr;
  const auto found = dictionary.find(std::string_view(key));
  if (found != dictionary.end()) return found->second;
  if (RememberMiss(*this, dictionary, key) && m_Loaded) {
    WriteDictionaryLog(m_VisualCode.c_str(), ryx::kKeyNotFound, key);
  }
  return nullptr;
}

bool CRealRyXlate::Translate(const Dictionary& dictionary, char* buffer,
                             size_t size, const char* key,
                             const char* defaultText) {
  const char* text = Translate(dictionary, key);
  const bool found = text != nullptr;
  if (!found) text = defaultText != nullptr ? defaultText : "";
  ryx::internal::CopyMessage(buffer, size, text);  // nothing when size is 0
  return found;
}

const char* CRealRyXlate::Translate(const char* key) {
  return Translate(m_Texts, key);
}

const char* CRealRyXlate::ButtonTranslate(const char* button) {
  return Translate(m_Buttons, button);
}

const char* CRealRyXlate::getDirectory(const char* name) {
  return Translate(m_Directories, name);
}

bool CRealRyXlate::Translate(char* buffer, size_t size, const char* key,
                             const char* defaultText) {
  return Translate(m_Texts, buffer, size, key, defaultText);
}

bool CRealRyXlate::ButtonTranslate(char* buffer, size_t size,
                                   const char* button) {
  return Translate(m_Buttons, buffer, size, button, nullptr);
}

bool CRealRyXlate::getDirectory(char* buffer, size_t size, const char* name) {
  return Translate(m_Directories, buffer, size, name, nullptr);
}

bool CRealRyXlate::PromptTranslate(char* buffer, size_t size, const char* key,
                                   const char* defaultText) {
  const bool result = Translate(m_Texts, buffer, size, key, defaultText);
  if (m_PromptSuffix != nullptr && size > 0 && buffer[0] != 0) {
    // The suffix goes on whole or not at all.
    const std::size_t length = std::strlen(buffer);
    const std::size_t suffix = std::strlen(m_PromptSuffix);
    if (length + suffix < size)
      std::memcpy(buffer + length, m_PromptSuffix, suffix + 1);
  }
  return result;
}
