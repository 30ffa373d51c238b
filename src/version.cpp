// SPDX-License-Identifier: Apache-2.0
// The version banner.
#include "RyXlate.h"

#ifndef RYXLATE_PRODUCT_VERSION
#error "the build sets RYXLATE_PRODUCT_VERSION"
#endif

namespace {
// Adjacent literals join at compile time, so the macro must expand to a quoted string literal.
constexpr char kBanner[] =
    "Ryvola version " RYXLATE_PRODUCT_VERSION " [RyXlate.so in common]";
}  // namespace

const char* getProductVersion() { return kBanner; }
