// Who may talk to the loopback server: host, origin and token checks.
#include "apps/desktop/src/front_doors/serve/request_guard.h"

#include <gtest/gtest.h>

#include <set>

#include "apps/desktop/src/front_doors/serve/session_token.h"

namespace marrowin {
namespace {

constexpr std::string_view kToken = "00112233445566778899aabbccddeeff";
const LoopbackSite kSite{4823};
constexpr std::string_view kGoodToken = "Bearer 00112233445566778899aabbccddeeff";

struct Case {
  const char* name;
  RequestFacts request;
  Refusal expected;
};

TEST(RequestGuard, ChecksHostOriginAndTokenOfEveryRequest) {
  const Case cases[] = {
      {"same-origin POST",
       {"POST", "127.0.0.1:4823", "http://127.0.0.1:4823", "same-origin", kGoodToken},
       Refusal::None},
      {"GET without origin",
       {"GET", "127.0.0.1:4823", std::nullopt, std::nullopt, kGoodToken},
       Refusal::None},
      {"typed address", {"GET", "127.0.0.1:4823", std::nullopt, "none", kGoodToken}, Refusal::None},
      {"no host",
       {"GET", std::nullopt, std::nullopt, std::nullopt, kGoodToken},
       Refusal::ForeignHost},
      {"rebound name",
       {"POST", "evil.example:4823", "http://evil.example:4823", std::nullopt, kGoodToken},
       Refusal::ForeignHost},
      {"other port",
       {"GET", "127.0.0.1:4824", std::nullopt, std::nullopt, kGoodToken},
       Refusal::ForeignHost},
      {"localhost alias",
       {"GET", "localhost:4823", std::nullopt, std::nullopt, kGoodToken},
       Refusal::ForeignHost},
      {"foreign origin",
       {"POST", "127.0.0.1:4823", "http://evil.example", std::nullopt, kGoodToken},
       Refusal::ForeignOrigin},
      {"null origin",
       {"POST", "127.0.0.1:4823", "null", std::nullopt, kGoodToken},
       Refusal::ForeignOrigin},
      {"POST without origin",
       {"POST", "127.0.0.1:4823", std::nullopt, std::nullopt, kGoodToken},
       Refusal::ForeignOrigin},
      {"cross-site fetch",
       {"GET", "127.0.0.1:4823", std::nullopt, "cross-site", kGoodToken},
       Refusal::ForeignOrigin},
      {"no token",
       {"POST", "127.0.0.1:4823", "http://127.0.0.1:4823", std::nullopt, std::nullopt},
       Refusal::MissingToken},
      {"wrong token",
       {"GET", "127.0.0.1:4823", std::nullopt, std::nullopt,
        "Bearer 00112233445566778899aabbccddeefe"},
       Refusal::MissingToken},
      {"token prefix",
       {"GET", "127.0.0.1:4823", std::nullopt, std::nullopt, "Bearer 0011"},
       Refusal::MissingToken},
      {"another scheme",
       {"GET", "127.0.0.1:4823", std::nullopt, std::nullopt,
        "Basic 00112233445566778899aabbccddeeff"},
       Refusal::MissingToken},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(check_request(c.request, kSite, kToken), c.expected) << c.name;
  }
}

TEST(RequestGuard, ReadsTheTokenOfABearerAuthorization) {
  struct TokenCase {
    std::string_view field;
    std::optional<std::string_view> token;
  };
  const TokenCase cases[] = {
      {"Bearer tok", "tok"},
      {"bearer tok", "tok"},
      {"Bearer   tok", "tok"},
      {"Bearer ", ""},
      {"Bearer", std::nullopt},
      {"Bearertok", std::nullopt},
      {"Basic dG9rOg==", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bearer_token(c.field), c.token) << c.field;
  }
}

TEST(SessionToken, IsFreshHexOf128BitsAndComparesExactly) {
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    auto fresh = new_session_token();
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->size(), 32u);
    EXPECT_EQ(fresh->find_first_not_of("0123456789abcdef"), std::string::npos);
    seen.insert(*fresh);
  }
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_TRUE(same_token(kToken, kToken));
  EXPECT_FALSE(same_token(kToken.substr(1), kToken));
  EXPECT_FALSE(same_token("", kToken));
}

}  // namespace
}  // namespace marrowin
