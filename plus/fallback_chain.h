// SPDX-License-Identifier: Apache-2.0
// The chain of translators behind a FallbackTranslator.
#ifndef RYXLATE_PLUS_FALLBACK_CHAIN_H_
#define RYXLATE_PLUS_FALLBACK_CHAIN_H_

#include <string>
#include <vector>

#include "RyXlatePlus.h"

namespace ryx::plus_internal {

// Looks up, in order and without duplicates: the bundle of `locale`, the
// bundles of its parents, the default bundle, the dictionary translator of
// the locale's language and country, the English bundle and the English
// dictionary translator. Empty for a null or empty application.
std::vector<FallbackLink> BuildFallbackChain(const char* application,
                                             const char* locale);

}  // namespace ryx::plus_internal

#endif  // RYXLATE_PLUS_FALLBACK_CHAIN_H_
