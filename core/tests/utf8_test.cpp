// Stepping through, writing, repairing and trimming UTF-8 text from outside.
#include "core/base/utf8.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"

namespace marrowin {
namespace {

// The check, the repair, the character reader and the JSON reader judge
// bytes by the same rule.
TEST(Utf8WellFormed, EveryReaderJudgesBytesAlike) {
  const struct {
    std::string_view bytes;
    bool well_formed;
  } cases[] = {
      {"", true},
      {"plain \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", true},
      {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", true},  // U+FFFF, U+10FFFF
      {"\x80", false},                         // a stray continuation
      {"\xc3", false},                         // cut short
      {"\xc0\xaf", false},                     // overlong
      {"\xe0\x9f\xbf", false},                 // overlong
      {"\xed\xa0\x80", false},                 // a surrogate
      {"\xf4\x90\x80\x80", false},             // above U+10FFFF
      {"\xf5\x80\x80\x80", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_well_formed_utf8(c.bytes), c.well_formed) << c.bytes;
    EXPECT_EQ(to_well_formed_utf8(c.bytes) == c.bytes, c.well_formed) << c.bytes;
    if (!c.bytes.empty()) {
      EXPECT_EQ(utf8_char_at(c.bytes, 0).code_point != kNotAScalar, c.well_formed) << c.bytes;
    }
    auto parsed = parse_json("\"" + std::string(c.bytes) + "\"");
    EXPECT_EQ(parsed.has_value(), c.well_formed) << c.bytes;
  }
}

TEST(Utf8Repair, ReplacesEachMaximalBrokenSubpart) {
  const struct {
    std::string_view bytes;
    std::string_view repaired;
  } cases[] = {
      {"plain \xc3\xa9 \xf0\x9f\x98\x80", "plain \xc3\xa9 \xf0\x9f\x98\x80"},
      {"a\xff"
       "b",
       "a\xef\xbf\xbd"
       "b"},
      {"\xc3", "\xef\xbf\xbd"},  // cut short at the end
      {"\xe2\x82"
       "x",
       "\xef\xbf\xbd"
       "x"},                                                     // one replacement for the prefix
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // an overlong form
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // above U+10FFFF
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(to_well_formed_utf8(c.bytes), c.repaired) << c.bytes;
}

TEST(Utf8Trim, RemovesUnicodeWhiteSpaceAtBothEndsOnly) {
  const struct {
    std::string_view text;
    std::string_view trimmed;
  } cases[] = {
      {"", ""},
      {" \t\n ", ""},
      {"\xc2\xa0\xe2\x80\x83job title\xe3\x80\x80\r\n",
       "job title"},  // NBSP, em space, ideographic
      {"a \xc2\xa0 b", "a \xc2\xa0 b"},
      {"\xe2\x80\x8bzero width\xe2\x80\x8b",
       "\xe2\x80\x8bzero width\xe2\x80\x8b"},  // not White_Space
      {"\xff x \xff", "\xff x \xff"},
      {"\xe2\x80\x83 a b \xe2\x80\xa8", "a b"},  // em space, line separator
      {"caf\xc3\xa9 ", "caf\xc3\xa9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
}

struct StepCase {
  std::string text;
  char32_t first;  // the character at the start
  char32_t last;   // the character before the end
  std::size_t count;
};

TEST(Utf8, ReadsCharactersAndRefusesMalformedSequences) {
  const StepCase cases[] = {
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

// Each maximal ill-formed subsequence is one U+FFFD; well-formed text passes
// unchanged.
TEST(Utf8Repair, ReplacesEachIllFormedSubsequenceOnceAndKeepsWellFormedText) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes, text;
  };
  const Case cases[] = {
      {"", ""},
      {"plain <xml/>", "plain <xml/>"},
      {"K\xC3\xB8"
       "benhavn \xF0\x9F\x92\xBC",
       "K\xC3\xB8"
       "benhavn \xF0\x9F\x92\xBC"},
      {"caf\xE9 au lait", "caf" + r + " au lait"},  // a Latin-1 byte
      {"a\x80"
       "b",
       "a" + r + "b"},                      // a lone continuation byte
      {"\xC0\x80", r + r},                  // an overlong form
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"\xE2\x82"
       "x",
       r + "x"},                       // a sequence cut short
      {"end\xF0\x9F\x92", "end" + r},  // cut short by the end
  };
  for (const Case& c : cases)
    EXPECT_EQ(to_well_formed_utf8(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace marrowin
