// SPDX-License-Identifier: Apache-2.0
// CRyXlate::Format: the keyed formatting record. The record is resolved to
// a translator once (until the caller clears m_Resolved), the key is
// translated, or is its own template when that fails, and the record's
// inserts are filled in with the positional rules.
#include <cstddef>
#include <cstring>
#include <string>

#include "RyXlate.h"
#include "messages/positional_inserts.h"
#include "ryi18n.h"

namespace {

// The most inserts a record carries; the pointer array holds no more.
constexpr std::size_t kMostRecordInserts = 16;

// Looks the record's translator up again and gives back the old one.
void Resolve(Xlate& record) {
  if (record.m_UseAdminLocale) {
    if (const char* name = RyGetAdminLocale()) record.m_LocaleName = name;
    record.m_UseAdminLocale = false;
  }
  CRyXlate* found = CRyXlate::GetBundle(record.m_AppName.c_str(),
                                        record.m_LocaleName.c_str());
  CRyXlate* old = record.m_Translator;
  record.m_Translator = found;
  if (old != nullptr) old->Release();
  record.m_Resolved = true;
}

}  // namespace

const char* CRyXlate::Format(Xlate* record, const char* key) {
  if (!record->m_Resolved) Resolve(*record);
  const char* templ = key;
  if (record->m_Translator != nullptr && key != nullptr) {
    if (const char* text = record->m_Translator->Translate(key)) templ = text;
  }
  // Inserts past the sixteenth are neither read nor shown.
  const std::size_t count = record->m_ArgCount < kMostRecordInserts
                                ? record->m_ArgCount
                                : kMostRecordInserts;
  const char* inserts[kMostRecordInserts] = {};
  const char* next = record->m_Args;
  for (std::size_t i = 0; i < count; ++i) {
    inserts[i] = next;
    next += std::strlen(next) + 1;
  }
  std::string message;
  ryx::internal::FillPositional(message, templ, count, inserts);
  std::string result;
  if (record->m_PrefixKey) {
    result += '[';
    if (key != nullptr) result += key;
    result += "] ";
  }
  result += message;
  record->m_Result = std::move(result);
  return record->m_Result.c_str();
}
