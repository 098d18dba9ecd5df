#include "docs/unicode_text.h"

#include "core/base/unicode.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

bool is_letter_or_digit(char32_t c) {
  return c != kNotAScalar && (is_alphabetic(c) || is_numeric(c));
}

}  // namespace

std::string fold_white_space(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending_space = false;
  for (std::size_t offset = 0; offset < text.size();) {
    const Utf8Char c = utf8_char_at(text, offset);
    const std::string_view bytes = text.substr(offset, c.length);
    offset += c.length;
    if (c.code_point != kNotAScalar && is_white_space(c.code_point)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space)
      out += ' ';
    pending_space = false;
    out.append(bytes);
  }
  return out;
}

std::string normalized_text(std::string_view text) {
  return fold_white_space(full_lowercase(text));
}

bool is_letter_or_digit_before(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset > text.size())
    return false;
  return is_letter_or_digit(utf8_char_before(text, offset).code_point);
}

bool is_letter_or_digit_at(std::string_view text, std::size_t offset) {
  if (offset >= text.size())
    return false;
  return is_letter_or_digit(utf8_char_at(text, offset).code_point);
}

}  // namespace marrowin
