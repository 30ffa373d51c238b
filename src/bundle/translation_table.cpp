// SPDX-License-Identifier: Apache-2.0
#include "bundle/translation_table.h"

namespace {
// The text of every empty value; not in any table's store.
const char kEmptyText[] = "";
}  // namespace

TranslationTable::TranslationTable(const TranslationTable& other) {
  reserve(other.size());
  for (const auto& [key, text] : other)
    Assign(TableKey(key.text(), key.placement()), KeepText(text));
}

TranslationTable& TranslationTable::operator=(const TranslationTable& other) {
  if (this != &other) {
    // The copy is built first, so a std::bad_alloc thrown here leaves this table unchanged.
    TranslationTable copy(other);
    *this = std::move(copy);
  }
  return *this;
}

const char* TranslationTable::KeepText(std::string_view text) {
  return text.empty() ? kEmptyText : m_Texts.Store(text);
}
