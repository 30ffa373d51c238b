// SPDX-License-Identifier: Apache-2.0
// The bundle side of a translator request.
#ifndef RYXLATE_BUNDLE_BUNDLE_LOOKUP_H_
#define RYXLATE_BUNDLE_BUNDLE_LOOKUP_H_

#include "RyXlate.h"
#include "bundle/properties_xlate.h"

// The translator of the bundle file that serves `application` (a bundle name,
// case-sensitive) in `locale` with locale fallback, carrying one reference for
// the caller; null when no bundle serves the request. Neither may be null.
RYXLATE_API PropertiesXlate* getPropetiesXlate(const char* application,
                                               const char* locale);

#endif  // RYXLATE_BUNDLE_BUNDLE_LOOKUP_H_
