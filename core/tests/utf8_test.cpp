// Stepping through UTF-8 forwards and backwards, with malformed bytes read
// one at a time.
#include "core/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace marrowin {
namespace {

struct Case {
  std::string text;
  char32_t first;  // the character at the start
  char32_t last;   // the character before the end
  std::size_t count;
};

TEST(Utf8, ReadsCharactersAndRefusesMalformedSequences) {
  const Case cases[] = {
      {"a", U'a', U'a', 1},
      {"\u00e9x\u20ac", 0xE9, 0x20AC, 3},
      {"\U0001F600", 0x1F600, 0x1F600, 1},
      // Overlong, surrogate, beyond U+10FFFF, truncated and stray bytes.
      {"\xc0\xaf", kNotAScalar, kNotAScalar, 2},
      {"\xed\xa0\x80", kNotAScalar, kNotAScalar, 3},
      {"\xf4\x90\x80\x80", kNotAScalar, kNotAScalar, 4},
      {"\xe2\x82", kNotAScalar, kNotAScalar, 2},
      {"\x80"
       "a",
       kNotAScalar, U'a', 2},
      {"a\xe2\x82\xac\x80", U'a', kNotAScalar, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_char_at(c.text, 0).code_point, c.first) << c.text;
    EXPECT_EQ(utf8_char_before(c.text, c.text.size()).code_point, c.last) << c.text;
    EXPECT_EQ(utf8_char_count(c.text), c.count) << c.text;
  }
}

TEST(Utf8, WritesEveryLength) {
  std::string out;
  for (const char32_t c : {U'A', char32_t{0xE9}, char32_t{0x20AC}, char32_t{0x1F600}}) {
    append_utf8(out, c);
  }
  EXPECT_EQ(out, "A\u00e9\u20ac\U0001F600");
}

}  // namespace
}  // namespace marrowin
