// PropertiesXlate: the translator built from one ".properties" bundle file.
#ifndef RYXLATE_BUNDLE_PROPERTIES_XLATE_H_
#define RYXLATE_BUNDLE_PROPERTIES_XLATE_H_

#include "RyXlate.h"

// Placeholder: the bundle side is not built yet.
class RYXLATE_API PropertiesXlate : public CRyXlate {};

#endif  // RYXLATE_BUNDLE_PROPERTIES_XLATE_H_
