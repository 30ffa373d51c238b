#include "dictionary/real_xlate.h"

// Placeholder until the dictionary side is built.
CRyXlate* CRyXlate_GetLanguage(const char*, const char*, const char*) {
  return nullptr;
}

void CRealRyXlate::ReleaseCache() {}
