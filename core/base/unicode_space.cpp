#include "core/base/unicode_space.h"

namespace marrowin {
namespace {

// Decodes the code point starting at `at`; malformed bytes decode as U+FFFD
// so that they are never taken for white space.
char32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto b0 = static_cast<unsigned char>(text[at]);
  auto cont = [&](std::size_t i) -> int {
    if (at + i >= text.size()) return -1;
    const auto b = static_cast<unsigned char>(text[at + i]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  length = 1;
  if (b0 < 0x80) return b0;
  const int need = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  char32_t cp = b0 & (0x3F >> need);
  for (int i = 1; i <= need; ++i) {
    const int c = cont(static_cast<std::size_t>(i));
    if (c < 0) return 0xFFFD;
    cp = (cp << 6) | static_cast<char32_t>(c);
  }
  length = static_cast<std::size_t>(need) + 1;
  return need == 0 ? 0xFFFD : cp;
}

// The start of the code point that ends just before `end`.
std::size_t previous_start(std::string_view text, std::size_t end) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  return start;
}

}  // namespace

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = 0;
    if (!is_unicode_white_space(decode_at(text, begin, length))) break;
    begin += length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    const std::size_t start = previous_start(text, end);
    std::size_t length = 0;
    const char32_t c = decode_at(text, start, length);
    if (start + length != end || !is_unicode_white_space(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace marrowin
