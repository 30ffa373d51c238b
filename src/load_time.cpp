// Every object the library creates when it is loaded, in the order in which
// it creates them.
//
// Objects of one translation unit are constructed in the order of their
// definitions and destroyed in reverse order at exit, so the load-time story
// is told here instead of being an accident of link order. Two initialisers
// run, the dictionary side's first, then the bundle side's.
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
StringPool g_StringPool;               // a. the string pool, empty
std::string c_root;                    // b. its base directory's parent, ""
std::string CRealRyXlate::c_BasePath;  // c. its base directory, ""
CpaLock CRealRyXlate::c_TableLock;     // d. the cache's lock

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
CpaLock g_LogLock;  // e. the log's lock
// f. made last, so destroyed first at exit: closes the log before its lock
// (e) and the root it is opened below (a) are gone, so a lookup from a later
// static destructor of the host logs nothing instead of using them.
[[maybe_unused]] static const LogClosedAtExit s_logClosedAtExit;
