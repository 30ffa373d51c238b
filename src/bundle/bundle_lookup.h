// SPDX-License-Identifier: Apache-2.0
// The bundle side of a translator request.
#ifndef RYXLATE_BUNDLE_BUNDLE_LOOKUP_H_
#define RYXLATE_BUNDLE_BUNDLE_LOOKUP_H_

#include <string>

#include "RyXlate.h"
#include "bundle/bundle_catalogue.h"
#include "bundle/properties_xlate.h"

// The translator of the bundle file that serves `application` (a bundle name,
// case-sensitive) in `locale` with locale fallback, carrying one reference for
// the caller; null when no bundle serves the request. Neither may be null.
// Thread-safe.
RYXLATE_API PropertiesXlate* getPropetiesXlate(const char* application,
                                               const char* locale);

// The two steps of getPropetiesXlate, for a caller that has work to do only
// when the bundle name is known. The entries of bundle `application` (not
// null) in the current catalogue, or null; allocates nothing. Thread-safe.
bnd::BundleLocales<CRyXlate>* FindBundleLocales(const char* application);
// The translator of the file of `locales` that serves `locale`, with one
// reference for the caller, built at the first request; null when no file
// serves it. Thread-safe; throws std::bad_alloc.
PropertiesXlate* GetBundleTranslator(bnd::BundleLocales<CRyXlate>& locales,
                                     const std::string& locale);

#endif  // RYXLATE_BUNDLE_BUNDLE_LOOKUP_H_
