// Scanning the resource directory into the bundle catalogue.
#ifndef RYXLATE_BUNDLE_RESOURCE_SCAN_H_
#define RYXLATE_BUNDLE_RESOURCE_SCAN_H_

// Scans `directory` into a new catalogue and publishes it. False when refused
// (a catalogue has already been replaced once), true otherwise.
bool initializeLocales(const char* directory);

// The load-time step of the bundle side: searches for "resources"
// (g_XlateRoot, g_root) and, when found, scans it. Returns whether a
// catalogue was built.
bool ScanResourcesAtLoad();

#endif  // RYXLATE_BUNDLE_RESOURCE_SCAN_H_
