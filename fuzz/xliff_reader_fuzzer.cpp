// SPDX-License-Identifier: Apache-2.0
// Fuzzes the reading of XLIFF files that import takes from translators'
// tools: the input is one such file.
//
// Checked: reading ends with a catalogue or a message, never a crash; every
// text read is UTF-8; and a catalogue read, written out again by export's
// writer (when it can carry its texts) and read back, gives the same keys,
// kinds, texts and translated marks: inline content carried as text and
// carriage returns survive the trip.
#include <cstdint>
#include <string>

#include "exchange/xliff_exchange.h"
#include "exchange_round_trip.h"
#include "fuzz_support.h"
#include "rules/utf8.h"

namespace {

using ryx::fuzz::Check;

bool Utf8(const std::string& text) {
  return ryx::IsUtf8(text.data(), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = ryx::fuzz::ScratchDirectory();
  const std::string in = dir + "/in.xlf";
  const std::string out = dir + "/out.xlf";
  ryx::fuzz::WriteFileOrDie(
      in, std::string(reinterpret_cast<const char*>(data), size));
  ryxtool::ExchangeCatalogue read;
  std::string error;
  if (!ryxtool::ReadXliffFile(in, read, error)) {
    Check(!error.empty(), "a refused file has a message");
    return 0;
  }
  for (const ryxtool::ExchangeUnit& u : read.units) {
    Check(Utf8(u.key) && Utf8(u.source) && Utf8(u.target),
          "texts read are UTF-8", u.key);
  }
  if (!ryxtool::WriteXliffFile(out, read, error)) return 0;
  ryxtool::ExchangeCatalogue again;
  Check(ryxtool::ReadXliffFile(out, again, error), "the written file reads",
        error);
  Check(again.application == read.application &&
            again.targetLocale == read.targetLocale,
        "the application and the locale");
  ryx::fuzz::CheckSameUnits(read, again);
  return 0;
}
