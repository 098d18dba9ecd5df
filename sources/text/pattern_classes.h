// Single characters tested against the classes \w, \d and \s as the
// program's pattern engine (core/base/pattern.h) matches them, with Unicode
// classes, so that code scanning text by hand agrees with the patterns that
// define its behaviour. ASCII is answered at once; other word characters
// and digits are asked of the engine itself, which then agrees whatever
// Unicode version the engine was built with.
//
//   is_word_char(U'é')        // true
//   is_decimal_digit(U'\u0663') // true: ARABIC-INDIC DIGIT THREE
//   is_pattern_space(U'\u180E') // true, although it is not White_Space
#pragma once

namespace marrowin {

// \w: letters, digits and the connector "_".
bool is_word_char(char32_t c);

// \d: decimal digits of every script.
bool is_decimal_digit(char32_t c);

// \s: the White_Space characters and U+180E MONGOLIAN VOWEL SEPARATOR,
// which the engine still counts among the horizontal spaces.
bool is_pattern_space(char32_t c);

inline bool is_ascii_word_char(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

}  // namespace marrowin
