/*
 * Escapes and unescapes URL text one byte at a time, so a multi-byte character becomes several
 * escapes.
 */
#include "core/url/percent_encoding.h"

#include "core/base/ascii.h"

namespace marrowin {

void append_percent_encoded(std::string& out, std::string_view text, const EncodeSet& set,
                            SpaceAs space) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Tested before the set, so Plus applies even if the set holds the space.
    if (byte == ' ' && space == SpaceAs::Plus) {
      out += '+';
    } else if (set.contains(byte)) {
      out += '%';
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    } else {
      out += c;
    }
  }
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && ascii_hex_value(text[i + 1]) >= 0 &&
        ascii_hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(ascii_hex_value(text[i + 1]) * 16 + ascii_hex_value(text[i + 2]));
      // Skips the digits just read, so the output is not decoded again: "%2541" gives "%41".
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace marrowin
