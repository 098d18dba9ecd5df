// The classes html_to_text tests characters against by hand agree with the
// pattern engine that defines them: "\s" for every code point, "\w" and
// "\d" where ASCII ends and where the engine's Unicode tables differ from
// newer ones.
#include "sources/text/pattern_classes.h"

#include <gtest/gtest.h>

#include "core/base/pattern.h"
#include "core/base/utf8.h"

namespace marrowin {
namespace {

TEST(PatternClasses, SpaceIsTheEnginesForEveryCodePoint) {
  const Pattern& space = constant_pattern<"^\\s$">();
  std::string character;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF)
      continue;
    character.clear();
    append_utf8(character, c);
    ASSERT_EQ(is_pattern_space(c), space.search(character))
        << std::hex << "U+" << static_cast<std::uint32_t>(c);
  }
}

TEST(PatternClasses, WordCharactersAndDigits) {
  struct Case {
    char32_t c;
    bool word;
    bool digit;
  };
  const Case cases[] = {
      {U'a', true, false},       {U'Z', true, false},     {U'7', true, true},
      {U'_', true, false},       {U'-', false, false},    {U' ', false, false},
      {U'\u00e9', true, false},  {U'\u0663', true, true}, {U'\u2022', false, false},
      {U'\u3000', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_word_char(c.c), c.word) << std::hex << "U+" << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(is_decimal_digit(c.c), c.digit)
        << std::hex << "U+" << static_cast<std::uint32_t>(c.c);
  }
}

}  // namespace
}  // namespace marrowin
