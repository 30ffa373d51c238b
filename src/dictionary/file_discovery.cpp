// SPDX-License-Identifier: Apache-2.0
// Which dictionary files a translator reads, and how it sees them change.
//
// A translator reads up to four files below the base directory, from the most
// general to the most specific, each over what the earlier ones left; their
// names are the rules' (rules/dictionary_names.h). The application, language
// and country come from callers; a request whose parts would lead the path
// out of the base directory finds no file.
#include <sys/stat.h>

#include <fstream>
#include <new>
#include <string>

#include "common/resource_root.h"
#include "dictionary/dictionary_log.h"
#include "dictionary/loading_context.h"
#include "dictionary/real_xlate.h"
#include "rules/dictionary_names.h"
#include "rules/root_candidates.h"
#include "ryi18n.h"

namespace {

// The bytes of a file taken as one text entry for the table's reservation
// ("Key ", "Value ", the line ends, a short key and a short text).
constexpr std::size_t kBytesPerEntry = 128;

using ryx::internal::FileStamp;

FileStamp StampOf(const struct stat& st) {
  FileStamp stamp;
  stamp.taken = true;
  stamp.modified = st.st_mtim.tv_sec;
  stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
  stamp.size = st.st_size;
  stamp.device = st.st_dev;
  stamp.serial = st.st_ino;
  return stamp;
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return a.taken == b.taken && a.modified == b.modified &&
         a.modifiedNanoseconds == b.modifiedNanoseconds && a.size == b.size &&
         a.device == b.device && a.serial == b.serial;
}

}  // namespace

CRealRyXlate::CRealRyXlate(const char* application, const char* language,
                           const char* country) {
  m_ISO = ryx::DictionaryUpperCase(language);
  const bool hasCountry = country != nullptr && *country != 0;
  m_VisualCode = m_ISO;
  if (hasCountry) {
    m_VisualCode += '-';
    m_VisualCode += country;
  }
  m_VisualCode += " (";
  m_VisualCode += application;
  m_VisualCode += ')';

  // Every slot is tried and read, whatever the earlier slots found.
  m_Loaded = LoadFile(0);
  m_Application = application;
  if (LoadFile(1)) m_Loaded = true;
  if (hasCountry) {
    std::string applicationName;
    applicationName.swap(m_Application);
    m_Country = ryx::DictionaryUpperCase(country);
    if (LoadFile(2)) m_Loaded = true;
    m_Application.swap(applicationName);
    if (LoadFile(3)) m_Loaded = true;
  }

  if (!m_Loaded && m_ISO != ryx::kFallbackDictionaryLanguage) {
    WriteDictionaryLog("No \"", m_VisualCode.c_str(),
                       "\" files found, trying EN.");
  }
  if (m_CharSet.empty()) m_CharSet = "ISO-8859-1";
  m_Inc = c_NextInc++;
}

bool CRealRyXlate::LoadFile(int slot) {
  const std::string displayName = ryx::DictionaryFileName(
      ryx::DictionaryDirectory(m_ISO, m_Country), m_Application);
  if (displayName.empty()) return false;
  const std::string path = g_DictionaryBase + displayName;
  m_FilePath[slot] = path;

  // The status is asked before the file is opened: a change after the
  // question, even while the file is read, makes the next one differ.
  struct stat st;
  const bool known = RyStat(path.c_str(), &st) == 0;
  std::ifstream in;
  RyIfstreamOpen(in, path.c_str(), std::ios_base::in);
  if (in.fail() || in.bad()) return false;
  FileStamp& stamp = m_FileStamps[slot];
  stamp.taken = true;  // a file that appeared after the question: no match
  if (known) {
    stamp = StampOf(st);
    m_FileTime[slot] = st.st_mtime;
    // Room for the file's texts at once, so that the table does not grow
    // (and hash every key again) step by step. One slot per kBytesPerEntry
    // bytes: a file of long texts gets some slots too many (a slot takes 40
    // bytes), one of short texts grows the table from there.
    m_Texts.reserve(m_Texts.size() +
                    static_cast<std::size_t>(st.st_size) / kBytesPerEntry);
  }
  LoadingContext context(displayName.c_str());
  context.LoadFile(in, *this);
  in.close();
  return true;
}

bool CRealRyXlate::IsDirty() const {
  for (int slot = 0; slot < 4; ++slot) {
    if (!m_FileStamps[slot].taken) continue;
    struct stat st;
    if (RyStat(m_FilePath[slot].c_str(), &st) != 0 ||
        !SameStamp(StampOf(st), m_FileStamps[slot])) {
      return true;
    }
  }
  return false;
}

void FixDictionaryBase(const std::string& root, const std::string& base) {
  CpaLockGuard guard(CRealRyXlate::c_TableLock);
  c_root = root;
  CRealRyXlate::c_BasePath = base;
  if (base.empty() || base.back() != '/') CRealRyXlate::c_BasePath += '/';
  g_DictionaryBase = CRealRyXlate::c_BasePath;
  CRealRyXlate::c_bInitialized = true;
}

void FixDictionaryBaseForExit() noexcept {
  try {
    CpaLockGuard guard(CRealRyXlate::c_TableLock);
    if (!g_root.empty()) CRealRyXlate::ProcessInit();
  } catch (const std::bad_alloc&) {
    // Out of memory at exit: a first lookup later finds no file.
  }
}

void CRealRyXlate::ProcessInit() {
  if (c_bInitialized) return;
  const bool foundResources = !g_root.empty();
  if (foundResources) c_root = g_root;
  c_BasePath = ryx::DictionaryBasePath(foundResources, g_XlateRoot,
                                       [](const char* name) {
                                         std::string directory;
                                         GetXlateRoot(name, directory, c_root);
                                         return directory;
                                       });
  g_DictionaryBase = c_BasePath;
  c_bInitialized = true;
}
