#include "sources/lossy_utf8.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

// Each maximal ill-formed subsequence is one U+FFFD; well-formed text passes
// unchanged.
TEST(DecodeUtf8Lossy, ReplacesEachIllFormedSubsequenceOnce) {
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
    EXPECT_EQ(decode_utf8_lossy(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace marrowin
