/*
 * Word and digit tests compare ASCII directly and hand any other character to the engine as a
 * one-character UTF-8 string; the space test combines a White_Space lookup with one extra code
 * point and never asks the engine.
 */
#include "sources/text/pattern_classes.h"

#include <string>

#include "core/base/pattern.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

bool engine_matches(const Pattern& pattern, char32_t c) {
  std::string encoded;
  append_utf8(encoded, c);
  return pattern.search(encoded);
}

}  // namespace

bool is_word_char(char32_t c) {
  if (c < 0x80)
    return is_ascii_word_char(static_cast<unsigned char>(c));
  return engine_matches(constant_pattern<"^\\w">(), c);
}

bool is_decimal_digit(char32_t c) {
  if (c < 0x80)
    return c >= '0' && c <= '9';
  return engine_matches(constant_pattern<"^\\d">(), c);
}

bool is_pattern_space(char32_t c) {
  return is_white_space(c) || c == 0x180E;
}

}  // namespace marrowin
