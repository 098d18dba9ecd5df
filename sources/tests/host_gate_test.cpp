#include "sources/host_gate.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sources/provider_hosts.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;

TEST(HostMatches, WildcardStandsForExactlyOneLabel) {
  const std::string label63(63, 'a');
  struct Case {
    std::string_view pattern;
    std::string host;
    bool matches;
  };
  const Case cases[] = {
      {"*.recruitee.com", "acme.recruitee.com", true},
      {"*.recruitee.com", "recruitee.com", false},
      {"*.recruitee.com", "a.acme.recruitee.com", false},
      {"*.recruitee.com", "acme.recruitee.com.", false},
      {"*.recruitee.com", "a.recruitee.com", true},
      {"*.recruitee.com", label63 + ".recruitee.com", true},
      {"*.recruitee.com", label63 + "a.recruitee.com", false},
      {"*.recruitee.com", "acme-.recruitee.com", true},
      {"*.recruitee.com", "-acme.recruitee.com", false},
      {"*.recruitee.com", ".recruitee.com", false},
      {"*.recruitee.com", "ac_me.recruitee.com", false},
      {"*.recruitee.com", "ac me.recruitee.com", false},
      {"*.recruitee.com",
       "b\xC3\xBC"
       "cher.recruitee.com",
       false},
      {"*.recruitee.com", "xn--bcher-kva.recruitee.com", true},
      {"*.recruitee.com", "ACME.recruitee.com", true},
      {"*.*.myworkdayjobs.com", "acme.wd5.myworkdayjobs.com", true},
      {"*.*.myworkdayjobs.com", "wd5.myworkdayjobs.com", false},
      {"*.*.myworkdayjobs.com", "x.acme.wd5.myworkdayjobs.com", false},
      {"api.lever.co", "api.lever.co", true},
      {"api.lever.co", "api.eu.lever.co", false},
      {"API.lever.co", "api.lever.co", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host_matches(c.pattern, c.host), c.matches) << c.pattern << " vs " << c.host;
  }
}

TEST(ProviderHosts, PatternsAreDerivedFromTheDomains) {
  EXPECT_EQ(provider_hosts::kWorkdayTenantPattern, "*.*.myworkdayjobs.com");
  EXPECT_EQ(provider_hosts::kPersonioAllowed[1], "*.jobs.personio.com");
  EXPECT_EQ(provider_hosts::kTeamtailorPattern, "*.teamtailor.com");
}

// The gate judges the parsed address: scheme https and a lower-case host
// that matches a pattern; the request then goes to the normalised address.
TEST(CheckHost, AdmitsOnlyHttpsToAnAllowedHost) {
  constexpr std::array<std::string_view, 2> kAllowed = {"api.lever.co", "*.recruitee.com"};
  struct Case {
    std::string_view url;
    std::string href;   // when admitted
    SourceError error;  // when refused
  };
  const Case cases[] = {
      {"https://api.lever.co/v0/postings/acme?mode=json",
       "https://api.lever.co/v0/postings/acme?mode=json",
       {}},
      {"HTTPS://API.Lever.CO/v0/postings/AcmeCorp",
       "https://api.lever.co/v0/postings/AcmeCorp",
       {}},
      {"https://api.lever.co:443/x", "https://api.lever.co/x", {}},
      {"https://acme.recruitee.com:8443/api/offers/",
       "https://acme.recruitee.com:8443/api/offers/",
       {}},
      // An international name is judged, and sent, in its xn-- form.
      {"https://B\u00FCcher.recruitee.com/api/offers/",
       "https://xn--bcher-kva.recruitee.com/api/offers/",
       {}},
      {"https://api.lever.co/a/../v0/./postings", "https://api.lever.co/v0/postings", {}},
      {"http://api.lever.co/v0/postings/acme", "", SourceError::untrusted_host("api.lever.co")},
      {"https://evil.example/x", "", SourceError::untrusted_host("evil.example")},
      {"https://api.lever.co.evil.example/", "",
       SourceError::untrusted_host("api.lever.co.evil.example")},
      {"https://recruitee.com/", "", SourceError::untrusted_host("recruitee.com")},
      {"mailto:jobs@acme.example", "", SourceError::untrusted_host("")},
      {"not a url", "", SourceError::invalid_url("not a url")},
      {"", "", SourceError::invalid_url("")},
  };
  for (const Case& c : cases) {
    auto checked = check_host(c.url, kAllowed);
    if (c.href.empty()) {
      ASSERT_FALSE(checked) << c.url;
      EXPECT_EQ(checked.error(), c.error) << c.url;
    } else {
      ASSERT_TRUE(checked) << c.url << ": " << source_error_message(checked.error());
      EXPECT_EQ(checked->href, c.href);
    }
  }
}

TEST(CheckHost, AnEmptyAllowListRefusesEveryHost) {
  auto checked = check_host("https://api.lever.co/", {});
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), SourceError::untrusted_host("api.lever.co"));
}

// A clock the test moves by hand, so pacing is checked without waiting.
class ManualClock {
 public:
  HostGate::Clock::time_point now() const { return now_; }
  void advance(std::chrono::nanoseconds step) { now_ += step; }
  HostGate::ClockReader reader() {
    return [this] { return now(); };
  }

 private:
  HostGate::Clock::time_point now_{std::chrono::hours(1)};
};

TEST(HostGate, SpacesAdmissionsToOneHostButNotToOthers) {
  ManualClock clock;
  HostGate gate(1s, clock.reader());

  EXPECT_EQ(gate.try_admit("api.lever.co"), std::nullopt);
  EXPECT_EQ(gate.try_admit("api.ashbyhq.com"), std::nullopt);
  clock.advance(300ms);
  EXPECT_EQ(gate.try_admit("api.lever.co"), std::optional(std::chrono::nanoseconds(700ms)));
  // A refused attempt records nothing: the wait still counts from the
  // admission, not from the attempt.
  clock.advance(600ms);
  EXPECT_EQ(gate.try_admit("api.lever.co"), std::optional(std::chrono::nanoseconds(100ms)));
  clock.advance(100ms);
  EXPECT_EQ(gate.try_admit("api.lever.co"), std::nullopt);
  // That admission is the new reference for the next one.
  clock.advance(999ms);
  EXPECT_EQ(gate.try_admit("api.lever.co"), std::optional(std::chrono::nanoseconds(1ms)));
}

TEST(HostGate, ZeroIntervalNeverWaits) {
  ManualClock clock;
  HostGate gate(0s, clock.reader());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(gate.try_admit("remotive.com"), std::nullopt);
}

// The pacing entry is the host alone, in lower case, whatever the address's
// case or port; a refused address takes no slot.
TEST(WaitForHost, PacesTheLowerCaseHostOfAnAdmittedAddressOnly) {
  ManualClock clock;
  HostGate gate(1s, clock.reader());

  ASSERT_FALSE(
      wait_for_host(gate, "http://acme.recruitee.com/", provider_hosts::kRecruiteeAllowed));
  EXPECT_EQ(gate.try_admit("acme.recruitee.com"), std::nullopt);

  clock.advance(2s);
  ASSERT_TRUE(wait_for_host(gate, "HTTPS://ACME.Recruitee.com:8443/api/offers/",
                            provider_hosts::kRecruiteeAllowed));
  EXPECT_EQ(gate.try_admit("acme.recruitee.com"), std::optional(std::chrono::nanoseconds(1s)));
}

}  // namespace
}  // namespace marrowin
