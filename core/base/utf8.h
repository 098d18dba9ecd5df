// UTF-8 text that arrives from outside: stepping through it one character
// at a time, writing it, making it well formed, and trimming Unicode white
// space. Nothing here assumes the input is valid: a byte that does not start
// a well-formed sequence reads as a character of its own that is no Unicode
// scalar value (kNotAScalar), one byte long.
//
//   utf8_char_at("\xc3\xa9!", 0)        // {U+00E9, 2}
//   to_well_formed_utf8("a\xff b");     // "a\uFFFD b"
//   trim_white_space("\u00a0 job \n");  // "job"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marrowin {

inline constexpr char32_t kNotAScalar = 0xFFFFFFFF;

struct Utf8Char {
  char32_t code_point;
  std::size_t length;  // in bytes, at least 1
};

// The length of the well-formed UTF-8 character that starts at `offset`
// (1 to 4), or 0 when the bytes there are none: a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate or a value beyond
// U+10FFFF. `offset` must be inside `text`. Every reading of UTF-8 in the
// program judges bytes by this one rule.
std::size_t well_formed_utf8_length(std::string_view text, std::size_t offset);

// Whether every byte of `text` belongs to a well-formed character.
bool is_well_formed_utf8(std::string_view text);

// The character that starts at `offset`; `offset` must be inside `text`.
Utf8Char utf8_char_at(std::string_view text, std::size_t offset);

// The character that ends just before `end`; `end` must be above 0.
Utf8Char utf8_char_before(std::string_view text, std::size_t end);

// The number of characters in `text`.
std::size_t utf8_char_count(std::string_view text);

void append_utf8(std::string& out, char32_t code_point);

// Replaces every ill-formed byte sequence with U+FFFD, one replacement per
// maximal subpart, as the Encoding Standard's UTF-8 decoder does. Well-formed
// text comes back unchanged.
std::string to_well_formed_utf8(std::string_view bytes);

// The Unicode White_Space property: tab to carriage return, space, U+0085,
// U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_white_space(char32_t c);

// The text without white space at either end. Ill-formed bytes count as
// text, never as white space.
std::string_view trim_white_space(std::string_view text);

// Nothing but white space, or nothing at all.
inline bool is_blank(std::string_view text) {
  return trim_white_space(text).empty();
}

// The words of `text` between runs of white space, as views into it.
std::vector<std::string_view> split_white_space(std::string_view text);

// The first `most_chars` characters of `text`, then "…" when it goes on:
// enough of a value to recognise it in a sentence, however long it is.
std::string excerpt(std::string_view text, std::size_t most_chars);

}  // namespace marrowin
