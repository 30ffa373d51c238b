// SPDX-License-Identifier: Apache-2.0
// The check the exchange readers' fuzz targets share: a catalogue read,
// written out again and read back, holds the same units.
#ifndef RYXLATE_FUZZ_EXCHANGE_ROUND_TRIP_H_
#define RYXLATE_FUZZ_EXCHANGE_ROUND_TRIP_H_

#include <cstddef>

#include "exchange/exchange_catalogue.h"
#include "fuzz_support.h"

namespace ryx::fuzz {

// Fails unless `again` has the units of `read` in their order with the same
// keys, kinds, sources and translated marks, and the same targets where
// they are translated.
inline void CheckSameUnits(const ryxtool::ExchangeCatalogue& read,
                           const ryxtool::ExchangeCatalogue& again) {
  Check(again.units.size() == read.units.size(), "as many units");
  for (std::size_t i = 0; i < read.units.size(); ++i) {
    const ryxtool::ExchangeUnit& a = read.units[i];
    const ryxtool::ExchangeUnit& b = again.units[i];
    Check(a.key == b.key && a.button == b.button, "the key", a.key);
    Check(a.source == b.source, "the source", a.key);
    Check(a.translated == b.translated, "the translated mark", a.key);
    if (a.translated) Check(a.target == b.target, "the target", a.key);
  }
}

}  // namespace ryx::fuzz

#endif  // RYXLATE_FUZZ_EXCHANGE_ROUND_TRIP_H_
