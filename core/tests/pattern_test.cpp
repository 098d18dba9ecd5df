// The PCRE2 layer: Unicode classes, leftmost-first matching, empty matches,
// groups that took no part, and texts with ill-formed UTF-8.
#include "core/base/pattern.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace marrowin {
namespace {

// Every match of `pattern` in `text`, each as "[group 0|group 1]".
std::string matches(std::string_view pattern, std::string_view text) {
  const auto compiled = Pattern::compile(pattern);
  if (!compiled)
    return "bad pattern";
  std::string out;
  compiled->for_each_match(text, [&](const Pattern::Match& match) {
    out += "[" + std::string(match.group(0)) + "|" + std::string(match.group(1)) + "]";
  });
  return out;
}

TEST(Pattern, MatchesLeftmostFirstWithUnicodeClasses) {
  const struct {
    const char* pattern;
    const char* text;
    const char* found;
  } cases[] = {
      {"(a|ab)", "ab", "[a|a]"},
      {"(a|ab)(c|bcd)", "abcd", "[abcd|a]"},
      {"\\d+", "x\u0663\u0664y12", "[\u0663\u0664|][12|]"},
      {"\\s+", "a\u3000\u00a0b", "[\u3000\u00a0|]"},
      {"(?i)stra(ss)e", "STRASSE", "[STRASSE|SS]"},
      {"\\bwork\\b", "homework work", "[work|]"},
      // Empty matches step over one whole character, never half of one.
      {"x*", "\u00e9x", "[|][x|][|]"},
      {"(y)?", "a", "[|][|]"},
      // Ill-formed bytes match nothing and split the text into runs.
      {"a.b",
       "a\xff"
       "b a\u00e9b",
       "[a\u00e9b|]"},
      {"[^>]+",
       "ab\xff"
       "cd",
       "[ab|][cd|]"},
      {"(", "x", "bad pattern"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(matches(c.pattern, c.text), c.found) << c.pattern;
}

TEST(Pattern, ReplacesOrHandsTheTextBack) {
  const auto digits = Pattern::compile("\\d");
  ASSERT_TRUE(digits);
  EXPECT_EQ(digits->replace_all("a1b22", "#"), "a#b##");
  // Long enough to live on the heap, so that a hand-back keeps the buffer.
  std::string untouched = "no digits in this description at all";
  const char* before = untouched.data();
  const std::string after = digits->replace_all(std::move(untouched), "#");
  EXPECT_EQ(after, "no digits in this description at all");
  EXPECT_EQ(after.data(), before);
  EXPECT_TRUE(
      digits->search("\xff\xfe"
                     "7"));
  EXPECT_FALSE(digits->search(""));
}

// A cursor keeps its pattern and a view of its subject, which a temporary
// would not outlive.
TEST(Pattern, CursorIsNeverMadeOverATemporary) {
  using Cursor = Pattern::Cursor;
  EXPECT_FALSE((std::is_constructible_v<Cursor, const Pattern&, std::string>));
  EXPECT_FALSE((std::is_constructible_v<Cursor, Pattern, std::string_view>));
  EXPECT_TRUE((std::is_constructible_v<Cursor, const Pattern&, const std::string&>));
  EXPECT_TRUE((std::is_constructible_v<Cursor, const Pattern&, std::string_view>));
}

}  // namespace
}  // namespace marrowin
