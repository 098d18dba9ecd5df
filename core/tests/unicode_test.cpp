// The Unicode operations: ASCII keeps its ASCII meaning, and everything else
// follows ICU's tables.
#include "core/base/unicode.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/ascii.h"

namespace marrowin {
namespace {

std::string every_ascii_character() {
  std::string text;
  for (int c = 0; c < 0x80; ++c)
    text += static_cast<char>(c);
  return text;
}

// In the root locale ASCII letters map to their ASCII partners, nothing else
// of ASCII changes, and no normalization form touches ASCII.
void expect_ascii_meaning(const std::string& text) {
  EXPECT_EQ(full_lowercase(text), ascii_lowercase(text)) << text;
  EXPECT_EQ(full_uppercase(text), ascii_uppercase(text)) << text;
  EXPECT_EQ(nfc_normalized(text), text) << text;
  EXPECT_EQ(nfkd_normalized(text), text) << text;
}

// The alphabetic ASCII characters are the letters; the numeric ones, the
// digits; and every ASCII character has the Latin or the Common script.
TEST(Unicode, EveryAsciiCharacterKeepsItsAsciiMeaning) {
  for (char32_t c = 0; c < 0x80; ++c) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    EXPECT_EQ(is_alphabetic(c), is_ascii_alpha(static_cast<char>(c)));
    EXPECT_EQ(is_numeric(c), is_ascii_digit(static_cast<char>(c)));
    EXPECT_FALSE(has_non_latin_script(c));
    expect_ascii_meaning(std::string(1, static_cast<char>(c)));
  }
}

TEST(Unicode, AsciiTextsKeepTheirAsciiMeaning) {
  const std::string texts[] = {
      "",
      "Senior Software ENGINEER (m/w/d)",
      "acme-inc_2024 @ Berlin; remote?",
      "\t\n\r\f\v ~`!#$%^&*()[]{}<>|\\/\"'",
      std::string("before\0after", 12),
      every_ascii_character(),
  };
  for (const auto& text : texts)
    expect_ascii_meaning(text);
}

TEST(Unicode, OtherTextComesFromTheTables) {
  const struct {
    const char* text;
    const char* lower;
    const char* upper;
    const char* nfc;
    const char* nfkd;
  } cases[] = {
      // One character may become several, and the root locale's rules apply.
      {"STRASSE \xc3\x84", "strasse \xc3\xa4", "STRASSE \xc3\x84", "STRASSE \xc3\x84",
       "STRASSE A\xcc\x88"},
      {"gro\xc3\x9f", "gro\xc3\x9f", "GROSS", "gro\xc3\x9f", "gro\xc3\x9f"},
      {"\xc4\xb0", "i\xcc\x87", "\xc4\xb0", "\xc4\xb0", "I\xcc\x87"},
      // A combining accent composes; a ligature and full-width letters
      // decompose only by compatibility.
      {"e\xcc\x81", "e\xcc\x81", "E\xcc\x81", "\xc3\xa9", "e\xcc\x81"},
      {"\xef\xac\x81 \xef\xbc\xb2", "\xef\xac\x81 \xef\xbd\x92", "FI \xef\xbc\xb2",
       "\xef\xac\x81 \xef\xbc\xb2", "fi R"},
      // An ill-formed byte reads as U+FFFD.
      {"A\xff", "a\xef\xbf\xbd", "A\xef\xbf\xbd", "A\xef\xbf\xbd", "A\xef\xbf\xbd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(full_lowercase(c.text), c.lower) << c.text;
    EXPECT_EQ(full_uppercase(c.text), c.upper) << c.text;
    EXPECT_EQ(nfc_normalized(c.text), c.nfc) << c.text;
    EXPECT_EQ(nfkd_normalized(c.text), c.nfkd) << c.text;
  }
}

TEST(Unicode, PropertiesOfOtherCharactersComeFromTheTables) {
  const struct {
    char32_t c;
    bool alphabetic;
    bool numeric;
    bool non_latin;
  } cases[] = {
      {U'\u00e9', true, false, false},   // é
      {U'\u00aa', true, false, false},   // ª, Latin
      {U'\u0416', true, false, true},    // Ж
      {U'\u4e2d', true, false, true},    // 中
      {U'\u0663', false, true, true},    // Arabic-Indic three
      {U'\u2460', false, true, false},   // circled one, Common
      {U'\u0301', false, false, false},  // combining acute, Inherited
      {U'\u20ac', false, false, false},  // €
      {U'\U0001d7d8', false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.c));
    EXPECT_EQ(is_alphabetic(c.c), c.alphabetic);
    EXPECT_EQ(is_numeric(c.c), c.numeric);
    EXPECT_EQ(has_non_latin_script(c.c), c.non_latin);
  }
}

TEST(Unicode, DecodesNamedCharsets) {
  EXPECT_EQ(decode_charset("windows-1252", "caf\xe9 \x80"), "caf\xc3\xa9 \xe2\x82\xac");
  EXPECT_EQ(decode_charset("iso-8859-2", "\xb1"), "\xc4\x85");
  EXPECT_EQ(decode_charset("shift_jis", "\x82\xa0"), "\xe3\x81\x82");
  EXPECT_EQ(decode_charset("windows-1252", ""), "");
  EXPECT_EQ(decode_charset("no-such-charset", "abc"), std::nullopt);
}

}  // namespace
}  // namespace marrowin
