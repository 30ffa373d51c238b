// SPDX-License-Identifier: Apache-2.0
// CRealRyXlate: the translator built from ".lang" dictionary files.
#ifndef RYXLATE_DICTIONARY_REAL_XLATE_H_
#define RYXLATE_DICTIONARY_REAL_XLATE_H_

#include <boost/unordered/unordered_flat_set.hpp>
#include <cstdint>
#include <string>

#include "RyXlate.h"
#include "common/counted_lock.h"
#include "common/cpa_lock.h"
#include "dictionary/dictionary.h"

namespace ryx::internal {

// What a dictionary file's status query answered just before the file was
// read; compared with a later answer to tell whether the file changed.
struct FileStamp {
  bool taken = false;  // the file was read
  int64_t modified = 0;
  int64_t modifiedNanoseconds = 0;
  int64_t size = 0;
  uint64_t device = 0;
  uint64_t serial = 0;
};

}  // namespace ryx::internal

// The directory that holds the dictionary base; the dictionary side's log
// goes below it. Set at the dictionary side's first lookup.
extern std::string c_root;

// The dictionary base directory that lookups read, ending in "/" once
// ProcessInit has run; CRealRyXlate::c_BasePath holds the same text for
// callers that read it. Made once and never destroyed, so that a translator
// built by a lookup from another object's destructor at exit still finds its
// files. Written under CRealRyXlate::c_TableLock.
extern std::string& g_DictionaryBase;

class RYXLATE_API CRealRyXlate : public CRyXlate {
 public:
  // Builds the translator for `application` in `language` (and `country`
  // when not null or empty) from up to four dictionary files.
  // The caller holds c_TableLock (the texts go into the string pool).
  CRealRyXlate(const char* application, const char* language,
               const char* country) RYX_REQUIRES(c_TableLock);
  CRealRyXlate(const CRealRyXlate&) = delete;
  CRealRyXlate& operator=(const CRealRyXlate&) = delete;

  void Release() override;
  void AddRef() override;
  const char* getApplication() const override;
  const char* getISO() const override;
  const char* getCountry() const override;
  const char* getLongName() const override;
  const char* getCharSet() const override;
  int64_t getInc() const override;
  const char* getImageDir() const override;
  const char* getDirection() const override;
  const char* getPromptSuffix() override;
  bool getDirectory(char* buffer, size_t size, const char* name) override;
  bool Translate(char* buffer, size_t size, const char* key,
                 const char* defaultText) override;
  bool ButtonTranslate(char* buffer, size_t size, const char* button) override;
  bool PromptTranslate(char* buffer, size_t size, const char* key,
                       const char* defaultText) override;
  const char* getDirectory(const char* name) override;
  const char* Translate(const char* key) override;
  const char* ButtonTranslate(const char* button) override;
  ~CRealRyXlate() override;
  // The visual code, such as "FR-ca (MyApp)", quoted in log lines.
  virtual const char* getVisualCode() const;

  // Whether a file read at construction has changed or gone: one status
  // query per file read, whose answer differs from the one taken before the
  // file was read in modification time (to the nanosecond), size, device or
  // file serial number. So a rewrite within one second and a replacement by
  // rename are seen; a rewrite that keeps the size within one tick of the
  // file system's clock, or that puts the old time back, is not. Reads only
  // what construction set: safe from any thread.
  bool IsDirty() const;
  // Tries the dictionary file of `slot` (0 to 3) for the current
  // m_Application and m_Country, records its path and time, and reads it
  // when it opens. True when it was read. Called by the constructor only.
  bool LoadFile(int slot) RYX_REQUIRES(c_TableLock);

  // The lookup all pointer lookups use: the text of `key` in `dictionary`
  // (one of the three below), or null. A miss is remembered, and logged the
  // first time when a file was read.
  const char* Translate(const Dictionary& dictionary, const char* key);
  // The buffer form all buffer lookups use; copies `defaultText` (when not
  // null) on a miss.
  bool Translate(const Dictionary& dictionary, char* buffer, size_t size,
                 const char* key, const char* defaultText);

  // Fixes c_BasePath and c_root once per process. Caller holds c_TableLock.
  static void ProcessInit() RYX_REQUIRES(c_TableLock);
  // Gives back the cache's references and empties the cache.
  static void ReleaseCache();

  // Positional inserts: fills `templ` with `count` inserts into `out`.
  static void Insert(std::string& out, const char* templ, size_t count,
                     const char** args);
  // The same with 13 insert pointers; the count is one more than the
  // position of the last non-null one.
  static void Insert(std::string& out, const char* templ, const char* a0,
                     const char* a1, const char* a2, const char* a3,
                     const char* a4, const char* a5, const char* a6,
                     const char* a7, const char* a8, const char* a9,
                     const char* a10, const char* a11, const char* a12);

  // The next serial number.
  static int64_t c_NextInc RYX_GUARDED_BY(c_TableLock);
  // The dictionary base directory, ending in "/" once ProcessInit has run.
  static std::string c_BasePath;
  // ProcessInit has run.
  static bool c_bInitialized RYX_GUARDED_BY(c_TableLock);
  // Guards the cache, every construction, the string pool and c_NextInc.
  static CpaLock c_TableLock;

  // Members written by the loader (LoadingContext) and discovery during
  // construction; read-only afterwards, so lookups read them without a lock.
  std::string m_Application;
  std::string m_ISO;
  std::string m_Country;
  std::string m_VisualCode;
  bool m_Loaded = false;
  std::string m_FilePath[4];
  int64_t m_FileTime[4] = {0, 0, 0, 0};
  const char* m_LongName = nullptr;
  const char* m_ImageDir = nullptr;
  std::string m_CharSet;
  std::string m_Direction;
  const char* m_PromptSuffix = nullptr;
  bool m_Debug = false;
  Dictionary m_Texts;
  Dictionary m_Buttons;
  Dictionary m_Directories;

 private:
  // Keys once asked for and not found, per dictionary (case-insensitive),
  // hashed like the dictionary's own keys; searched by the key as it
  // stands.
  using MissedKeys =
      boost::unordered_flat_set<std::string, FoldedKeyHash, FoldedKeyEqual>;

  friend int64_t ReferenceCount(const CRealRyXlate& translator);
  friend bool RememberMiss(CRealRyXlate& translator,
                           const Dictionary& dictionary, const char* key);

  // Guards the three sets of missed keys; counts the references, none from
  // the start (the cache takes the first).
  CountedLock m_Lock{0};
  int64_t m_Inc = 0;
  MissedKeys m_MissedTexts RYX_GUARDED_BY(m_Lock);
  MissedKeys m_MissedButtons RYX_GUARDED_BY(m_Lock);
  MissedKeys m_MissedDirectories RYX_GUARDED_BY(m_Lock);
  // By slot, set by LoadFile; read-only afterwards.
  ryx::internal::FileStamp m_FileStamps[4];
};

// The current reference count of `translator` (an atomic read; takes no
// lock). Thread-safe.
int64_t ReferenceCount(const CRealRyXlate& translator);

// Records a miss of `key` (not null) in `dictionary`, one of the three of
// `translator`; true the first time, ignoring ASCII case. Takes the
// translator's lock. Throws std::bad_alloc, remembering nothing.
bool RememberMiss(CRealRyXlate& translator, const Dictionary& dictionary,
                  const char* key);

// Fixes the dictionary base directory to `base` (a "/" appended when it has
// none) and the directory that holds it, where the dictionary side's log
// goes, to `root`, in place of the search of the first lookup. For callers
// that lay out their own tree (tests, benchmarks, fuzz targets) before the
// first lookup. Takes CRealRyXlate::c_TableLock.
void FixDictionaryBase(const std::string& root, const std::string& base);

// Fixes the dictionary base directory from the resource directory found at
// load (g_root, g_XlateRoot) unless a lookup has fixed it already, so that a
// first lookup from another object's destructor at exit, after those
// strings are gone, still finds it. Called once at exit, before they are
// destroyed; takes CRealRyXlate::c_TableLock. Without a resource directory
// it does nothing: the first lookup searches for "Language" as always.
void FixDictionaryBaseForExit() noexcept;

#endif  // RYXLATE_DICTIONARY_REAL_XLATE_H_
