#include <gtest/gtest.h>

#include "core/base/unicode_space.h"

namespace marrowin {
namespace {

TEST(UnicodeSpace, TrimsWhiteSpaceOfEveryKindAtBothEndsOnly) {
  const struct {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {"  abc \t\n", "abc"},
      {"\xc2\xa0key\xe3\x80\x80", "key"},          // no-break space, ideographic space
      {"\xe2\x80\x83 a b \xe2\x80\xa8", "a b"},    // em space, line separator
      {"\xe2\x80\x8b" "x", "\xe2\x80\x8b" "x"},    // zero width space is not white space
      {"caf\xc3\xa9 ", "caf\xc3\xa9"},
      {" \xff ", "\xff"},                          // malformed bytes stay
      {"   ", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_unicode_white_space(c.text), c.trimmed) << c.text;
}

}  // namespace
}  // namespace marrowin
