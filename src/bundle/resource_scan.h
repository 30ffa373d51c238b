// SPDX-License-Identifier: Apache-2.0
// Scanning the resource directory into the bundle catalogue.
#ifndef RYXLATE_BUNDLE_RESOURCE_SCAN_H_
#define RYXLATE_BUNDLE_RESOURCE_SCAN_H_

#include "common/cpa_lock.h"

// Scans `directory` into a new catalogue and publishes it. False when refused
// (a catalogue has already been replaced once), true otherwise. Holds
// RescanLock() throughout, so concurrent calls run one after the other and
// the once-only rule holds.
bool initializeLocales(const char* directory);

// Serialises rescans: the test of the retired catalogue, the scan and the
// publication, and (CRyXlate::SetResourceDirectory) the update of
// g_XlateRoot that goes with them. The outermost lock of the library;
// lookups never take it.
CpaLock& RescanLock();

// The load-time step of the bundle side: searches for "resources"
// (g_XlateRoot, g_root) and, when found, scans it. Returns whether a
// catalogue was built.
bool ScanResourcesAtLoad();

#endif  // RYXLATE_BUNDLE_RESOURCE_SCAN_H_
