// SPDX-License-Identifier: Apache-2.0
#include "exchange/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace ryxtool {

namespace {

// One iconv converter, closed when it goes.
class Converter {
 public:
  Converter(const char* to, const char* from)
      : m_Handle(::iconv_open(to, from)) {}
  ~Converter() {
    // A failed iconv_open leaves no descriptor to close.
    if (Ok()) ::iconv_close(m_Handle);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Ok() const { return m_Handle != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in` into `out`; false at the first sequence that is
  // invalid or cannot be converted, with `consumed` the bytes taken before
  // it.
  bool Convert(std::string_view in, std::string& out, std::size_t& consumed) {
    out.clear();
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    std::vector<char> chunk(16384);
    while (srcLeft > 0) {
      char* dst = chunk.data();
      std::size_t dstLeft = chunk.size();
      const std::size_t done =
          ::iconv(m_Handle, &src, &srcLeft, &dst, &dstLeft);
      // Appended before the error check, so the output converted ahead of a bad sequence is kept;
      // after E2BIG the loop goes on with an emptied chunk.
      out.append(chunk.data(), chunk.size() - dstLeft);
      if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
        // iconv leaves `src` at the start of the bad sequence: 5 bytes in with 3 left gives 2
        // consumed.
        consumed = in.size() - srcLeft;
        return false;
      }
    }
    consumed = in.size();
    return true;
  }

 private:
  iconv_t m_Handle;
};

}  // namespace

bool DecodeText(std::string_view bytes, const char* charset,
                std::u32string& text, std::size_t& badOffset) {
  // Naming the byte order fixes the layout that the loop below reassembles, whatever the host's
  // own order.
  Converter converter("UTF-32LE", charset);
  if (!converter.Ok()) {
    // A bad sequence gives at most bytes.size(), so this value can only mean an unknown set.
    badOffset = bytes.size() + 1;
    return false;
  }
  std::string wide;
  std::size_t consumed = 0;
  if (!converter.Convert(bytes, wide, consumed)) {
    badOffset = consumed;
    return false;
  }
  text.clear();
  text.reserve(wide.size() / 4);
  for (std::size_t i = 0; i + 4 <= wide.size(); i += 4) {
    const auto byte = [&wide, i](std::size_t k) {
      return static_cast<char32_t>(static_cast<unsigned char>(wide[i + k]));
    };
    // The bytes AC 20 00 00 give 0x20AC. Going through unsigned char in `byte` keeps values from
    // 0x80 up from being sign-extended into the higher bits.
    text.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
  }
  return true;
}

bool EncodeUtf8(std::u32string_view text, std::string& out) {
  std::string wide;
  wide.reserve(text.size() * 4);
  for (char32_t c : text) {
    // Returns before the converter is opened, with `out` not yet written.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    // Lowest byte first, to match UTF-32LE: U+20AC becomes AC 20 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
      wide.push_back(static_cast<char>((c >> shift) & 0xFF));
    }
  }
  Converter converter("UTF-8", "UTF-32LE");
  std::size_t consumed = 0;
  return converter.Ok() && converter.Convert(wide, out, consumed);
}

bool IsUnicodeUtf8(std::string_view bytes) {
  bool ascii = true;
  for (const unsigned char c : bytes) ascii = ascii && c < 0x80;
  // ASCII bytes, and empty input, are valid UTF-8 as they stand, so no converter is opened for
  // them.
  if (ascii) return true;
  std::u32string ignored;
  std::size_t badOffset = 0;
  // Only the success of the decoding counts; the code points and the offset are dropped.
  return DecodeText(bytes, "UTF-8", ignored, badOffset);
}

}  // namespace ryxtool
