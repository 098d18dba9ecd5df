// The one check every request header passes before either client sends it.
#include "core/http/http_header.h"

#include <gtest/gtest.h>

namespace marrowin {
namespace {

TEST(HeaderFault, NamesAreTokensAndValuesHoldNoControlCharacter) {
  constexpr std::string_view kControl = "a request header holds a control character";
  constexpr std::string_view kNotToken = "a request header has a name that is not a token";
  const struct {
    HttpHeader header;
    std::optional<std::string_view> fault;
  } cases[] = {
      {{"X-API-Key", "client-id"}, std::nullopt},
      {{"x-title", "Marrowin"}, std::nullopt},
      {{"Accept", "text/xml;q=0.9, */*;q=0.5"}, std::nullopt},
      {{"X-Empty", ""}, std::nullopt},
      {{"X-Note", "caf\xC3\xA9 \xFF"}, std::nullopt},  // bytes above ASCII pass as they are
      {{"!#$%&'*+-.^_`|~", "v"}, std::nullopt},
      {{"X-Note", "a\r\nX-Injected: 1"}, kControl},
      {{"X-Note", "a\nb"}, kControl},
      {{"X-Note", "key\t"}, kControl},
      {{"X-Note", std::string("a\0b", 3)}, kControl},
      {{"X-Note", "a\x7F"}, kControl},
      {{"X\tNote", "v"}, kControl},
      {{"", "v"}, kNotToken},
      {{"X Note", "v"}, kNotToken},
      {{"X-Note:", "v"}, kNotToken},
      {{"X-N\xC3\xB6te", "v"}, kNotToken},
  };
  for (const auto& c : cases)
    EXPECT_EQ(header_fault(c.header), c.fault) << c.header.name << ": " << c.header.value;
}

}  // namespace
}  // namespace marrowin
