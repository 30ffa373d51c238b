#include "bundle/bundle_lookup.h"

// Placeholder until the catalogue is built: no bundle serves any request.
PropertiesXlate* getPropetiesXlate(const char*, const char*) { return nullptr; }
