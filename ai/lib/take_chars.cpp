#include "ai/lib/take_chars.h"

namespace marrowin {

namespace {

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string_view take_chars(std::string_view text, std::size_t count) {
  std::size_t taken = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_continuation_byte(text[i]))
      continue;
    if (taken == count)
      return text.substr(0, i);
    ++taken;
  }
  return text;
}

}  // namespace marrowin
