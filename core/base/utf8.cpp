#include "core/base/utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace marrowin {
namespace {

// The length of the UTF-8 sequence at `at`, or of its maximal well-formed
// prefix when it is cut short or broken (then `complete` is false). The byte
// ranges are those of the Unicode Standard's table of well-formed sequences.
std::size_t sequence_length(std::string_view bytes, std::size_t at, bool& complete) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  complete = false;
  if (lead < 0x80) {
    complete = true;
    return 1;
  }
  int trailing = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;
  } else {
    return 1;
  }
  std::size_t length = 1;
  for (int i = 0; i < trailing; ++i, ++length) {
    if (at + length >= bytes.size())
      return length;
    const auto next = static_cast<unsigned char>(bytes[at + length]);
    if (next < low || next > high)
      return length;
    low = 0x80;
    high = 0xBF;
  }
  complete = true;
  return length;
}

bool is_white_space(UChar32 c) {
  return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE);
}

}  // namespace

std::string to_well_formed_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    bool complete = false;
    const std::size_t length = sequence_length(bytes, at, complete);
    if (complete) {
      out.append(bytes.substr(at, length));
    } else {
      out.append("\xEF\xBF\xBD");
    }
    at += length;
  }
  return out;
}

std::string_view trim_white_space(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  int32_t start = 0;
  while (start < length) {
    int32_t next = start;
    UChar32 c = 0;
    U8_NEXT(bytes, next, length, c);
    if (!is_white_space(c))
      break;
    start = next;
  }
  int32_t end = length;
  while (end > start) {
    int32_t previous = end;
    UChar32 c = 0;
    U8_PREV(bytes, start, previous, c);
    if (!is_white_space(c))
      break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace marrowin
