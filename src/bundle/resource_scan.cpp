#include "bundle/resource_scan.h"

#include "common/resource_root.h"

// Placeholder until the catalogue is built: publishes nothing.
bool initializeLocales(const char* /*directory*/) { return true; }

bool ScanResourcesAtLoad() {
  if (!GetXlateRoot("resources", g_XlateRoot, g_root)) return false;
  return initializeLocales(g_XlateRoot.c_str());
}
