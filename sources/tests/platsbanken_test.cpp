// Platsbanken searches: Swedish ads to postings.
#include "sources/platsbanken.h"

#include <gtest/gtest.h>

#include "sources/tests/search_service_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

// Tests how Platsbanken search answers become postings. The fixture test sends this JSON through
// fetch_postings, the adapter tests give single ads to map_platsbanken_ad, and the records test
// covers read_platsbanken_results alone. The two stages differ in strictness: a value of the wrong
// kind fails the whole read, while an ad that reads well but lacks a usable id or headline is only
// left out. The third ad below shows the latter.
constexpr std::string_view kResults = R"json({
  "total": {"value": 3}, "positions": 3, "query_time_in_millis": 12,
  "hits": [
    {"id": "28712345", "external_id": "46-202100-0001",
     "webpage_url": "https://arbetsformedlingen.se/platsbanken/annonser/28712345",
     "headline": "Systemutvecklare Java",
     "description": {"text": "\n  Vi s\u00f6ker en <b>utvecklare</b>.\n\n", "text_formatted": "<p>x</p>"},
     "employer": {"name": "Volvo Cars AB", "workplace": "Volvo Torslanda", "organization_number": "5560743089"},
     "workplace_address": {"municipality": "G\u00f6teborg", "region": "V\u00e4stra G\u00f6talands l\u00e4n", "country": "Sverige"},
     "employment_type": {"concept_id": "kpPX_CNN_gDU", "label": "Tillsvidareanst\u00e4llning"},
     "workplace_model": {"label": "Delvis distans"},
     "occupation_field": {"label": "Data/IT"},
     "publication_date": "2024-05-02T08:15:00"},
    {"id": "28712346", "headline": "Utvecklare",
     "webpage_url": "https://example.se/jobb/1",
     "employer": {"workplace": "Kommunen"},
     "workplace_address": {"region": "Sk\u00e5ne l\u00e4n", "country": "Danmark"}},
    {"id": "A-1", "headline": "Dropped"}
  ]
})json";

TEST_F(SearchServiceTest, PlatsbankenAdsBecomePostings) {
  fake.answer("/search", CannedAnswer::json(std::string(kResults)));

  Postings postings = fetch_postings("platsbanken", "utvecklare @ G\xC3\xB6teborg");

  // "A-1" is not made of digits, so its ad is dropped although the answer reports 3.
  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& first = postings[0];
  EXPECT_EQ(first.source, "platsbanken");
  EXPECT_EQ(first.board, "utvecklare @ G\xC3\xB6teborg");
  EXPECT_EQ(first.external_id, "28712345");
  EXPECT_EQ(first.url, "https://arbetsformedlingen.se/platsbanken/annonser/28712345");
  // The employer's name wins over its workplace; the second ad has only a workplace, "Kommunen",
  // and falls back to it.
  EXPECT_EQ(first.company, "Volvo Cars AB");
  EXPECT_EQ(first.title, "Systemutvecklare Java");
  // The municipality wins over the region, and the country "Sverige" is left out. "Delvis distans"
  // contains "distans", so even partly remote work adds "Distans" after a middle dot and sets the
  // remote flag.
  EXPECT_EQ(first.location, "G\xC3\xB6teborg \xC2\xB7 Distans");
  EXPECT_TRUE(first.remote);
  EXPECT_EQ(first.employment_type, "Tillsvidareanst\xC3\xA4llning");
  EXPECT_EQ(first.department, "Data/IT");
  // The plain text is trimmed but otherwise kept as sent, so its tags stay. text_formatted plays
  // no part.
  EXPECT_EQ(first.description, "Vi s\xC3\xB6ker en <b>utvecklare</b>.");
  EXPECT_EQ(first.salary, std::nullopt);
  EXPECT_EQ(first.posted_at, utc("2024-05-02T08:15:00Z"));

  const JobPosting& second = postings[1];
  // The ad links to a page on another site, so the link is built from the id instead.
  EXPECT_EQ(second.url, "https://arbetsformedlingen.se/platsbanken/annonser/28712346");
  EXPECT_EQ(second.company, "Kommunen");
  // Without a municipality the region takes its place, and a country other than "Sverige" follows
  // after a comma.
  EXPECT_EQ(second.location, "Sk\xC3\xA5ne l\xC3\xA4n, Danmark");
  EXPECT_FALSE(second.remote);
  EXPECT_EQ(second.employment_type, std::nullopt);
  EXPECT_EQ(second.department, std::nullopt);
  EXPECT_EQ(second.description, "");
  EXPECT_EQ(second.posted_at, std::nullopt);
}

// The smallest ad that the mapping keeps; the tests below change one field of it at a time.
platsbanken::Ad titled_ad() {
  platsbanken::Ad ad;
  ad.id = "123";
  ad.headline = "Kock";
  return ad;
}

TEST(PlatsbankenAdapter, AdNeedsADigitIdAndAHeadline) {
  struct Case {
    std::optional<std::string> id;
    std::optional<std::string> headline;
    bool kept;
  };
  // An empty id passes because it holds no wrong character, while a missing one drops the ad. The
  // headline "\xE2\x80\x83" is U+2003, an em space, so blankness is judged by Unicode spaces and
  // not only by ASCII ones.
  const Case cases[] = {
      {"123", "Kock", true},      {"", "Kock", true},           {std::nullopt, "Kock", false},
      {"12a", "Kock", false},     {"1-2", "Kock", false},       {"1 2", "Kock", false},
      {"1", std::nullopt, false}, {"1", "\xE2\x80\x83", false}, {"1", "  Kock ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value_or("-") + " [" + c.headline.value_or("-") + "]");
    platsbanken::Ad ad;
    ad.id = c.id;
    ad.headline = c.headline;
    auto posting = map_platsbanken_ad(std::move(ad), "x");
    ASSERT_EQ(posting.has_value(), c.kept);
    if (posting) {
      // The ad was moved into the mapping, so the title is compared with the case's own copy.
      // Spaces around a headline matter only for the blank check and are not removed.
      EXPECT_EQ(posting->title, *c.headline);  // untrimmed
    }
  }
  // As the id adds nothing, the built link is just the prefix up to the last slash.
  platsbanken::Ad empty_id = titled_ad();
  empty_id.id = "";
  EXPECT_EQ(map_platsbanken_ad(std::move(empty_id), "x")->url,
            "https://arbetsformedlingen.se/platsbanken/annonser/");
}

TEST(PlatsbankenAdapter, LocationIsPlaceAndForeignCountryWithDistansForRemoteWork) {
  using Address = platsbanken::Address;
  struct Case {
    std::optional<Address> address;
    std::optional<std::string> model;
    std::string location;
    bool remote;
  };
  // Only the exact "Sverige" is left out, so "sverige" is appended. An empty municipality still
  // counts as present, which leaves ", Norge". "distans" is found in any case and inside longer
  // words such as "distansarbete"; without a place it stands alone, with no dot before it.
  const Case cases[] = {
      {Address{"Lund", "Sk\xC3\xA5ne", "Sverige"}, std::nullopt, "Lund", false},
      {Address{std::nullopt, "Sk\xC3\xA5ne", "Sverige"}, std::nullopt, "Sk\xC3\xA5ne", false},
      {Address{"Lund", std::nullopt, "Norge"}, std::nullopt, "Lund, Norge", false},
      {Address{"Lund", std::nullopt, "sverige"}, std::nullopt, "Lund, sverige", false},
      {Address{"", std::nullopt, "Norge"}, std::nullopt, ", Norge", false},
      {Address{}, std::nullopt, "", false},
      {Address{}, "Distans", "Distans", true},
      {std::nullopt, "Helt p\xC3\xA5 DISTANS", "Distans", true},
      {Address{"Lund", std::nullopt, std::nullopt}, "distansarbete", "Lund \xC2\xB7 Distans", true},
      {Address{"Lund", std::nullopt, std::nullopt}, "P\xC3\xA5 plats", "Lund", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    platsbanken::Ad ad = titled_ad();
    ad.workplace_address = c.address;
    // Cases without a model leave workplace_model unset, so they cover an ad that lacks the whole
    // object and not one with an empty label.
    if (c.model)
      ad.workplace_model = platsbanken::Label{c.model};
    auto posting = map_platsbanken_ad(std::move(ad), "x");
    EXPECT_EQ(posting->location, c.location);
    EXPECT_EQ(posting->remote, c.remote);
  }
}

TEST(PlatsbankenAdapter, OnlyAPageOnThePublicSiteIsKept) {
  const std::string built = "https://arbetsformedlingen.se/platsbanken/annonser/123";
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"https://arbetsformedlingen.se/x", "https://arbetsformedlingen.se/x"},
      {"https://arbetsformedlingen.se/", "https://arbetsformedlingen.se/"},
      {"https://arbetsformedlingen.se", built},
      {"http://arbetsformedlingen.se/x", built},
      {"https://arbetsformedlingen.se.example.com/x", built},
      {std::nullopt, built},
  };
  for (const auto& [page, expected] : cases) {
    platsbanken::Ad ad = titled_ad();
    ad.webpage_url = page;
    EXPECT_EQ(map_platsbanken_ad(std::move(ad), "x")->url, expected);
  }
}

TEST(PlatsbankenRecords, EveryKeyIsOptionalButKindsAreStrict) {
  struct Case {
    std::string_view body;
    bool reads;
  };
  // Null reads as absent for an object such as employer and for a text such as its name, but not
  // for the list of hits. A number for an id, a text where an object belongs and a key given twice
  // each fail the read.
  const Case cases[] = {
      {"{}", true},
      {R"({"hits":[{}]})", true},
      {R"({"hits":null})", false},
      {R"({"hits":[{"employer":{"name":null}}]})", true},
      {R"({"hits":[{"employer":null}]})", true},
      {R"({"hits":[{"id":123}]})", false},
      {R"({"hits":[{"description":"plain"}]})", false},
      {R"({"hits":[{"headline":"a","headline":"b"}]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // The result is all or nothing: one ad of the wrong kind leaves no value for the whole body.
    EXPECT_EQ(read_platsbanken_results(c.body).has_value(), c.reads);
  }
}

}  // namespace
}  // namespace marrowin
