#include "core/base/white_space.h"

#include <cstddef>
#include <optional>

namespace marrowin {
namespace {

struct Decoded {
  char32_t c;
  std::size_t length;
};

// The character whose UTF-8 encoding starts at `pos`, for the two- and
// three-byte forms that White_Space characters use; none otherwise.
std::optional<Decoded> decode_at(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const std::size_t left = text.size() - pos;
  if (byte(0) < 0x80)
    return Decoded{byte(0), 1};
  const auto continuation = [&](std::size_t i) { return (byte(i) & 0xC0) == 0x80; };
  if ((byte(0) & 0xE0) == 0xC0 && left >= 2 && continuation(1)) {
    return Decoded{static_cast<char32_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F)), 2};
  }
  if ((byte(0) & 0xF0) == 0xE0 && left >= 3 && continuation(1) && continuation(2)) {
    return Decoded{static_cast<char32_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) |
                                         (byte(2) & 0x3F)),
                   3};
  }
  return std::nullopt;
}

bool white_space_at(std::string_view text, std::size_t pos, std::size_t length) {
  const auto decoded = decode_at(text, pos);
  return decoded && decoded->length == length && is_white_space(decoded->c);
}

}  // namespace

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const auto decoded = decode_at(text, start);
    if (!decoded || !is_white_space(decoded->c))
      break;
    start += decoded->length;
  }
  std::size_t end = text.size();
  while (end > start) {
    // A white-space character ends here when it is one, two or three bytes long.
    std::size_t length = 1;
    while (length <= 3 && length <= end - start && !white_space_at(text, end - length, length)) {
      ++length;
    }
    if (length > 3 || length > end - start)
      break;
    end -= length;
  }
  return text.substr(start, end - start);
}

}  // namespace marrowin
