// Stepping through UTF-8 text one character at a time, and writing it.
//
// Texts from outside may be anything, so nothing here assumes they are
// valid: a byte that does not start a well-formed sequence reads as a
// character of its own that is no Unicode scalar value (kNotAScalar), one
// byte long.
//
//   utf8_char_at("\xc3\xa9!", 0)  -> {U+00E9, 2}
//   utf8_char_at("\xc3!", 0)      -> {kNotAScalar, 1}
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marrowin {

inline constexpr char32_t kNotAScalar = 0xFFFFFFFF;

struct Utf8Char {
  char32_t code_point;
  std::size_t length;  // in bytes, at least 1
};

// The character that starts at `offset`; `offset` must be inside `text`.
Utf8Char utf8_char_at(std::string_view text, std::size_t offset);

// The character that ends just before `end`; `end` must be above 0.
Utf8Char utf8_char_before(std::string_view text, std::size_t end);

// The number of characters in `text`.
std::size_t utf8_char_count(std::string_view text);

void append_utf8(std::string& out, char32_t code_point);

}  // namespace marrowin
