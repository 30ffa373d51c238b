// SPDX-License-Identifier: Apache-2.0
// Fuzzes the reading of PO files that import takes from translators' tools:
// the input is one such file.
//
// Checked: reading ends with a catalogue or a message, never a crash; every
// text read is UTF-8; a unit's line is the line of its msgid keyword; and a
// catalogue whose units all name their keys, written out again by export's
// writer and read back, gives the same keys, kinds, texts and translated
// marks.
//
// gettext's library keeps memory of its own past po_file_free (and, after a
// broken file, what its parser had read); the target is linked with the
// tool's leak checker hooks, which leave gettext's own allocations out, so
// that every leak of ours is still reported.
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/po_exchange.h"
#include "exchange_round_trip.h"
#include "fuzz_support.h"
#include "rules/utf8.h"

namespace {

using ryx::fuzz::Check;

bool Utf8(const std::string& text) {
  return ryx::IsUtf8(text.data(), text.size());
}

// The lines of `bytes`, without their line feeds.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines(1);
  for (const char c : bytes) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// Whether `line` holds a msgid keyword (not msgid_plural), after any white
// space.
bool MsgidLine(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  return start != std::string::npos && line.compare(start, 5, "msgid") == 0 &&
         line.size() > start + 5 && line[start + 5] != '_';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = ryx::fuzz::ScratchDirectory();
  const std::string in = dir + "/in.po";
  const std::string out = dir + "/out.po";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ryx::fuzz::WriteFileOrDie(in, bytes);
  ryxtool::ExchangeCatalogue read;
  std::string error;
  if (!ryxtool::ReadPoFile(in, read, error)) {
    Check(!error.empty(), "a refused file has a message");
    return 0;
  }
  const std::vector<std::string> lines = Lines(bytes);
  bool allKeyed = true;
  for (const ryxtool::ExchangeUnit& u : read.units) {
    Check(Utf8(u.key) && Utf8(u.source) && Utf8(u.target),
          "texts read are UTF-8", u.key);
    if (u.line != 0) {
      Check(u.line <= lines.size() && MsgidLine(lines[u.line - 1]),
            "a unit's line holds its msgid", std::to_string(u.line));
    }
    allKeyed = allKeyed && u.keyKnown;
  }
  // A unit without a key would come back under the empty one.
  if (!allKeyed) return 0;
  Check(ryxtool::WritePoFile(out, read, false, error),
        "what was read can be written", error);
  ryxtool::ExchangeCatalogue again;
  Check(ryxtool::ReadPoFile(out, again, error), "the written file reads",
        error);
  Check(again.application == read.application &&
            ryxtool::PoLanguage(again.targetLocale) ==
                ryxtool::PoLanguage(read.targetLocale),
        "the application and the locale");
  ryx::fuzz::CheckSameUnits(read, again);
  return 0;
}
