// Jobnet searches: Danish ads to postings.
#include "sources/jobnet.h"

#include <gtest/gtest.h>

#include "sources/tests/search_service_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

// Tests how Jobnet search answers become postings, at three depths. The fixture test serves this
// JSON from the fake and follows it through fetch_postings to finished postings; the adapter tests
// hand one ad at a time to map_jobnet_ad; the records test stops at read_jobnet_results, where the
// body is parsed. Tables about a single field start from titled_ad, an ad that is kept, so only
// the field under test can change the result.
constexpr std::string_view kResults = R"json({
  "totalJobAdCount": 3, "facets": {"regions": []},
  "jobAds": [
    {"jobAdId": "3f2a9c1e-77b0-4d5e-9a51-0c2d6e8f4b11", "title": "  Softwareudvikler  ",
     "hiringOrgName": "Danfoss A/S", "occupation": "Softwareudvikler",
     "municipality": "Aarhus", "postalDistrictName": "Aarhus C", "postalCode": 8000,
     "country": "Danmark", "workHourPartTime": false,
     "jobAdUrl": "https://job.danfoss.com/job/123",
     "description": "<p>Vi s&oslash;ger en udvikler.</p><ul><li>C++</li></ul>",
     "publicationDate": "2024-05-03T00:00:00"},
    {"jobAdId": "ABCDEF-01", "title": "Deltidsjob", "municipality": "Malm\u00f6",
     "country": "Sverige", "workHourPartTime": true, "jobAdUrl": "http://example.dk/1"},
    {"jobAdId": "job_1", "title": "Dropped"}
  ]
})json";

TEST_F(SearchServiceTest, JobnetAdsBecomePostings) {
  fake.answer("/bff/FindJob/Search", CannedAnswer::json(std::string(kResults)));

  Postings postings = fetch_postings("jobnet", "udvikler @ Aarhus");

  // The answer reports 3 ads, but the id "job_1" holds an underscore, so that ad is dropped
  // without failing the other two. The assertion also guards the two indexes used below.
  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& first = postings[0];
  EXPECT_EQ(first.source, "jobnet");
  EXPECT_EQ(first.board, "udvikler @ Aarhus");
  EXPECT_EQ(first.external_id, "3f2a9c1e-77b0-4d5e-9a51-0c2d6e8f4b11");
  EXPECT_EQ(first.url, "https://job.danfoss.com/job/123");
  EXPECT_EQ(first.company, "Danfoss A/S");
  EXPECT_EQ(first.title, "Softwareudvikler");
  // The district "Aarhus C" wins over the municipality "Aarhus", and the country is left out
  // because it is "Danmark".
  EXPECT_EQ(first.location, "Aarhus C");
  EXPECT_FALSE(first.remote);
  EXPECT_EQ(first.employment_type, "Fuldtid");
  EXPECT_EQ(first.department, "Softwareudvikler");
  // Tags are removed and the list item becomes a bullet, U+2022, after a blank line. The named
  // entity stays as it was sent.
  EXPECT_EQ(first.description, "Vi s&oslash;ger en udvikler.\n\n\xE2\x80\xA2 C++");
  EXPECT_EQ(first.salary, std::nullopt);
  // The publication date carries no offset and is read as UTC.
  EXPECT_EQ(first.posted_at, utc("2024-05-03T00:00:00Z"));

  const JobPosting& second = postings[1];
  // This ad's own link is plain http, so the page is built from its id.
  EXPECT_EQ(second.url, "https://jobnet.dk/find-job/ABCDEF-01");
  EXPECT_EQ(second.company, "");
  EXPECT_EQ(second.location, "Malm\xC3\xB6, Sverige");
  EXPECT_EQ(second.employment_type, "Deltid");
  EXPECT_EQ(second.department, std::nullopt);
  EXPECT_EQ(second.description, "");
}

// The smallest ad that the mapping keeps: an id of hex digits and hyphens, and a title that is not
// blank.
jobnet::Ad titled_ad() {
  jobnet::Ad ad;
  ad.jobAdId = "a1-b2";
  ad.title = "Kok";
  return ad;
}

TEST(JobnetAdapter, AdNeedsAHexIdAndATitle) {
  struct Case {
    std::optional<std::string> id;
    std::optional<std::string> title;
    bool kept;
  };
  // The first id holds every allowed character: digits, a to f in both cases, and the hyphen. An
  // empty id passes because it has no wrong character, while a missing one drops the ad. A title
  // of spaces counts as no title.
  const Case cases[] = {
      {"0123456789abcdefABCDEF-", "Kok", true},
      {"", "Kok", true},
      {std::nullopt, "Kok", false},
      {"a1g", "Kok", false},
      {"a_1", "Kok", false},
      {"a 1", "Kok", false},
      {"a1", std::nullopt, false},
      {"a1", "   ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id.value_or("-") + " [" + c.title.value_or("-") + "]");
    jobnet::Ad ad;
    ad.jobAdId = c.id;
    ad.title = c.title;
    EXPECT_EQ(map_jobnet_ad(std::move(ad), "x").has_value(), c.kept);
  }
  // With an empty id the built link ends at its prefix, with nothing after the last slash.
  jobnet::Ad empty_id = titled_ad();
  empty_id.jobAdId = "";
  auto posting = map_jobnet_ad(std::move(empty_id), "x");
  EXPECT_EQ(posting->external_id, "");
  EXPECT_EQ(posting->url, "https://jobnet.dk/find-job/");
}

TEST(JobnetAdapter, LocationIsTheDistrictOrMunicipalityWithAForeignCountry) {
  struct Case {
    std::optional<std::string> district, municipality, country;
    std::string location;
    bool remote;
  };
  // The district is taken when present, even if empty, so "" hides "Odense". The country is
  // compared exactly: "Danmark" is left out, but "danmark" is appended. A country without a place
  // stands alone, with no comma before it.
  const Case cases[] = {
      {"Aarhus C", "Aarhus", "Danmark", "Aarhus C", false},
      {"Aarhus C", std::nullopt, "Sverige", "Aarhus C, Sverige", false},
      {std::nullopt, std::nullopt, "Sverige", "Sverige", false},
      {std::nullopt, "Odense", "danmark", "Odense, danmark", false},
      {std::nullopt, "Odense", std::nullopt, "Odense", false},
      {"", "Odense", std::nullopt, "", false},
      {std::nullopt, std::nullopt, std::nullopt, "", false},
      {"Remote", std::nullopt, std::nullopt, "Remote", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    jobnet::Ad ad = titled_ad();
    ad.postalDistrictName = c.district;
    ad.municipality = c.municipality;
    ad.country = c.country;
    auto posting = map_jobnet_ad(std::move(ad), "x");
    EXPECT_EQ(posting->location, c.location);
    EXPECT_EQ(posting->remote, c.remote);
  }
}

TEST(JobnetAdapter, OnlyAnHttpsLinkOfItsOwnReplacesTheJobPage) {
  const std::string built = "https://jobnet.dk/find-job/a1-b2";
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"https://example.dk/1", "https://example.dk/1"},
      {"http://example.dk/1", built},
      {"HTTPS://example.dk/1", built},
      {std::nullopt, built},
  };
  for (const auto& [link, expected] : cases) {
    jobnet::Ad ad = titled_ad();
    ad.jobAdUrl = link;
    EXPECT_EQ(map_jobnet_ad(std::move(ad), "x")->url, expected);
  }
}

TEST(JobnetRecords, PartTimeFlagDefaultsToFalseButNeverReadsNull) {
  struct Case {
    std::string_view body;
    bool reads;
  };
  // Missing keys are fine and unknown keys are skipped with whatever they hold, so the number
  // under "extra" is not taken for an ad's id. A null list, a null flag or a value of the wrong
  // kind fails the whole read, not just that ad.
  const Case cases[] = {
      {"{}", true},
      {R"({"jobAds":[]})", true},
      {R"({"jobAds":null})", false},
      {R"({"jobAds":[{"jobAdId":"a","title":"b"}]})", true},
      {R"({"jobAds":[{"workHourPartTime":null}]})", false},
      {R"({"jobAds":[{"workHourPartTime":1}]})", false},
      {R"({"jobAds":[{"jobAdId":12}]})", false},
      {R"({"jobAds":[{"extra":{"jobAdId":12}}], "more":[null]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(read_jobnet_results(c.body).has_value(), c.reads);
  }
  auto read = read_jobnet_results(R"({"jobAds":[{"jobAdId":"a","title":"b"}]})");
  EXPECT_FALSE(read->jobAds[0].workHourPartTime);
  EXPECT_EQ(read->jobAds[0].country, std::nullopt);
}

}  // namespace
}  // namespace marrowin
