/*
 * Checks that decode_body turns raw bytes into UTF-8 by the charset in the content type.
 */
#include "ai/lib/body_decoding.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

TEST(BodyDecodingTest, BodyIsReadInTheCharsetItsTypeNames) {
  // A lone byte E9 is not valid UTF-8, so with no charset or an unknown one it becomes U+FFFD (EF
  // BF BD). Under ISO-8859-1 or the quoted alias latin1 the same byte becomes "é" (C3 A9).
  const struct {
    std::string_view bytes;
    std::string_view content_type;
    std::string_view text;
  } cases[] = {
      {"caf\xC3\xA9", "application/json", "caf\xC3\xA9"},
      {"caf\xC3\xA9", "application/json; charset=UTF-8", "caf\xC3\xA9"},
      {"caf\xE9", "application/json", "caf\xEF\xBF\xBD"},
      {"caf\xE9", "text/html; charset=ISO-8859-1", "caf\xC3\xA9"},
      {"caf\xE9", "text/html;charset=\"latin1\"", "caf\xC3\xA9"},
      // Read as windows-1252, as browsers do: 0x80 is the euro sign.
      {"\x80", "text/plain; charset=iso-8859-1", "\xE2\x82\xAC"},
      {"\x82\xA0", "text/plain; charset=Shift_JIS", "\xE3\x81\x82"},
      {"caf\xE9", "text/plain; charset=no-such-charset", "caf\xEF\xBF\xBD"},
      {"", "text/plain; charset=iso-8859-1", ""},
  };
  for (const auto& [bytes, content_type, text] : cases) {
    EXPECT_EQ(decode_body(bytes, content_type), text) << content_type;
  }
}

}  // namespace
}  // namespace marrowin
