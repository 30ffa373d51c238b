// SPDX-License-Identifier: Apache-2.0
// Every object the library creates when it is loaded, in the order in which
// it creates them.
//
// Objects of one translation unit are constructed in the order of their
// definitions and destroyed in reverse order at exit, so the load-time story
// is told here instead of being an accident of link order. Two initialisers
// run, the dictionary side's first, then the bundle side's.
#include <new>
#include <string>

#include "bundle/interned_keys.h"
#include "bundle/resource_scan.h"
#include "common/cpa_lock.h"
#include "common/diagnostics_log.h"
#include "common/resource_root.h"
#include "dictionary/real_xlate.h"
#include "dictionary/string_pool.h"

// Fixed start values, constant-initialised before any code runs. (The bundle
// catalogue pointer s_manager, null until the first scan, lives beside it.)
int64_t CRealRyXlate::c_NextInc = 1;
bool CRealRyXlate::c_bInitialized = false;
bool g_LogFile = true;
std::ostream* s_LogStream = nullptr;

// 1. The dictionary side.
// a. the string pool, empty, made once and never destroyed, like the base
// directory that lookups read (c): translators built by a lookup from another
// object's destructor at exit still read files and pool their texts.
StringPool& g_StringPool = *new StringPool();
std::string c_root;                    // b. its base directory's parent, ""
std::string CRealRyXlate::c_BasePath;  // c. its base directory, "" ...
std::string& g_DictionaryBase = *new std::string();  // ... and "", the same
// d. the cache's lock. Hosts see it as an object, so it cannot move to the
// heap like a and c; instead the object made just before it, and so destroyed
// just after it at exit, makes it anew in its place, never to be destroyed
// again: a lookup from a later static destructor of the host takes a working
// lock.
namespace {
struct TableLockRenewedAtExit {
  ~TableLockRenewedAtExit() { new (&CRealRyXlate::c_TableLock) CpaLock(); }
};
}  // namespace
[[maybe_unused]] static const TableLockRenewedAtExit s_tableLockRenewedAtExit;
CpaLock CRealRyXlate::c_TableLock;

// 2. The bundle side.
std::string g_root;       // a. "" ...
std::string g_XlateRoot;  //    ... and "", until step d
// b. the interned keys, empty, and c. their lock: made once and never
// destroyed, because bundle translators, which are never freed, point at the
// keys and may still be used by other objects' destructors at exit.
CharPtrHashSet<true, '\0'>& s_cached_keys = *new CharPtrHashSet<true, '\0'>();
CpaLock& s_keys_lock = *new CpaLock();
// d. search for "resources" and scan it into the first bundle catalogue.
[[maybe_unused]] static const bool s_resourcesScanned = ScanResourcesAtLoad();
// d'. made after the roots (a), so destroyed before them at exit: fixes the
// dictionary side's base from them while they still exist.
namespace {
struct DictionaryBaseFixedAtExit {
  ~DictionaryBaseFixedAtExit() { FixDictionaryBaseForExit(); }
};
}  // namespace
[[maybe_unused]] static const DictionaryBaseFixedAtExit
    s_dictionaryBaseFixedAtExit;
CpaLock g_LogLock;  // e. the log's lock
// f. made last, so destroyed first at exit: closes the log before its lock
// (e) and the root it is opened below (a) are gone, so a lookup from a later
// static destructor of the host logs nothing instead of using them.
[[maybe_unused]] static const LogClosedAtExit s_logClosedAtExit;
