// Himalayas searches: the answer's jobs to remote postings.
#include "sources/himalayas.h"

#include <gtest/gtest.h>

#include <span>

#include "core/base/join_texts.h"
#include "core/json/parse.h"
#include "sources/tests/search_service_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

constexpr std::string_view kFeed = R"json({
  "updatedAt": 1715000000, "offset": 0, "limit": 100, "totalCount": 3,
  "jobs": [
    {"title": "Senior Product Designer", "excerpt": "Design at scale",
     "companyName": "Northwind", "companySlug": "northwind",
     "employmentType": "Full_Time", "minSalary": 90000, "maxSalary": 120000.5,
     "salaryPeriod": "annual", "currency": "EUR", "seniority": ["Senior"],
     "locationRestrictions": ["Germany", "Austria"], "timezoneRestrictions": [1, 2],
     "categories": ["Design"], "description": "<p>Shape our app &amp; site.</p><ul><li>Figma</li></ul>",
     "pubDate": 1715000000, "expiryDate": 1720000000,
     "applicationLink": "https://himalayas.app/companies/northwind/jobs/apply",
     "guid": "https://himalayas.app/companies/northwind/jobs/senior-product-designer"},
    {"title": "Illustrator", "companyName": "Tailspin",
     "pubDate": "2024-05-01T10:00:00Z",
     "applicationLink": "https://himalayas.app/companies/tailspin/jobs/illustrator"},
    {"title": "Designer elsewhere", "guid": "https://example.com/jobs/1",
     "applicationLink": "https://himalayas.app/companies/x/jobs/designer"}
  ]
})json";

TEST_F(SearchServiceTest, HimalayasFeedBecomesRemotePostings) {
  fake.answer("/jobs/api/search", CannedAnswer::json(std::string(kFeed)));

  Postings postings = fetch_postings("himalayas", "designer @ Berlin");

  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& first = postings[0];
  EXPECT_EQ(first.source, "himalayas");
  EXPECT_EQ(first.board, "designer @ Berlin");
  EXPECT_EQ(first.external_id, std::nullopt);
  EXPECT_EQ(first.url, "https://himalayas.app/companies/northwind/jobs/senior-product-designer");
  EXPECT_EQ(first.company, "Northwind");
  EXPECT_EQ(first.title, "Senior Product Designer");
  EXPECT_EQ(first.location, "Remote \xC2\xB7 Germany, Austria");
  EXPECT_TRUE(first.remote);
  EXPECT_EQ(first.employment_type, "Full_Time");
  EXPECT_EQ(first.department, std::nullopt);
  EXPECT_EQ(first.description, "Shape our app & site.\n\n\xE2\x80\xA2 Figma");
  EXPECT_EQ(salary_text(first.salary), "90000 120000.5 EUR year");
  EXPECT_EQ(first.posted_at, utc("2024-05-06T12:53:20Z"));

  const JobPosting& second = postings[1];
  EXPECT_EQ(second.url, "https://himalayas.app/companies/tailspin/jobs/illustrator");
  EXPECT_EQ(second.location, "Remote \xC2\xB7 Anywhere");
  EXPECT_EQ(second.description, "");
  EXPECT_EQ(second.salary, std::nullopt);
  EXPECT_EQ(second.posted_at, utc("2024-05-01T10:00:00Z"));
}

himalayas::Job linked_job() {
  himalayas::Job job;
  job.guid = "https://himalayas.app/jobs/1";
  return job;
}

TEST(HimalayasAdapter, OnlyALinkToTheSiteMakesAPosting) {
  struct Case {
    std::optional<std::string> guid;
    std::optional<std::string> application_link;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {"https://himalayas.app/a", "https://himalayas.app/b", "https://himalayas.app/a"},
      {std::nullopt, "https://himalayas.app/b", "https://himalayas.app/b"},
      {std::nullopt, std::nullopt, std::nullopt},
      // A guid that fails is not replaced by the application link.
      {"https://example.com/a", "https://himalayas.app/b", std::nullopt},
      {"http://himalayas.app/a", "https://himalayas.app/b", std::nullopt},
      {"https://Himalayas.app/a", std::nullopt, std::nullopt},
      {"https://himalayas.app/", std::nullopt, "https://himalayas.app/"},
      {"https://himalayas.app", std::nullopt, std::nullopt},
      {"https://himalayas.apple.com/a", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guid.value_or("-") + " " + c.application_link.value_or("-"));
    himalayas::Job job;
    job.guid = c.guid;
    job.applicationLink = c.application_link;
    auto posting = map_himalayas_job(std::move(job), "x");
    EXPECT_EQ(posting.has_value(), c.url.has_value());
    if (posting && c.url) {
      EXPECT_EQ(posting->url, *c.url);
    }
  }
}

TEST(HimalayasAdapter, PublicationDateIsADateTextOrWholeUnixSeconds) {
  struct Case {
    std::string_view json;
    std::optional<std::string_view> expected;
  };
  const Case cases[] = {
      {"0", "1970-01-01T00:00:00Z"},
      {"-86400", "1969-12-31T00:00:00Z"},
      {"1700000000", "2023-11-14T22:13:20Z"},
      {R"("1700000000")", "2023-11-14T22:13:20Z"},
      {R"("2024-05-01T12:00:00+02:00")", "2024-05-01T10:00:00Z"},
      {R"("soon")", std::nullopt},
      {"1700000000.0", std::nullopt},
      {"1.7e9", std::nullopt},
      {"9223372036854775807", std::nullopt},  // beyond what an instant holds
      {"18446744073709551615", std::nullopt},
      {"true", std::nullopt},
      {"[1700000000]", std::nullopt},
      {R"({"t":1})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    himalayas::Job job = linked_job();
    job.pubDate = parse_json(c.json).value();
    auto posting = map_himalayas_job(std::move(job), "x");
    ASSERT_TRUE(posting);
    if (c.expected)
      EXPECT_EQ(posting->posted_at, utc(*c.expected));
    else
      EXPECT_EQ(posting->posted_at, std::nullopt);
  }
}

TEST(HimalayasAdapter, LocationNamesTheRestrictionsOrAnywhere) {
  struct Case {
    std::vector<std::string> restrictions;
    std::string_view location;
  };
  const Case cases[] = {
      {{}, "Remote \xC2\xB7 Anywhere"},
      {{"Canada"}, "Remote \xC2\xB7 Canada"},
      {{"A", "B"}, "Remote \xC2\xB7 A, B"},
      {{""}, "Remote \xC2\xB7 "},
  };
  for (const Case& c : cases) {
    himalayas::Job job = linked_job();
    job.locationRestrictions = c.restrictions;
    EXPECT_EQ(map_himalayas_job(std::move(job), "x")->location, c.location);
  }
}

TEST(HimalayasAdapter, SalaryNeedsABoundAndTranslatesOnlyAnnual) {
  himalayas::Job only_max = linked_job();
  only_max.maxSalary = 80000;
  only_max.salaryPeriod = "Annual";
  EXPECT_EQ(salary_text(map_himalayas_job(std::move(only_max), "x")->salary), "- 80000 - Annual");

  himalayas::Job no_bounds = linked_job();
  no_bounds.currency = "USD";
  no_bounds.salaryPeriod = "annual";
  EXPECT_EQ(map_himalayas_job(std::move(no_bounds), "x")->salary, std::nullopt);

  himalayas::Job empty = linked_job();
  auto posting = map_himalayas_job(std::move(empty), "x");
  EXPECT_EQ(posting->company, "");
  EXPECT_EQ(posting->title, "");
  EXPECT_TRUE(posting->remote);
}

TEST(HimalayasRecords, LocationRestrictionsMustBeAListOfTexts) {
  struct Case {
    std::string_view body;
    bool reads;
  };
  const Case cases[] = {
      {R"({"jobs":[{"locationRestrictions":[]}]})", true},
      {R"({"jobs":[{}], "extra": {"jobs": null}})", true},
      {R"({"jobs":[{"locationRestrictions":null}]})", false},
      {R"({"jobs":[{"locationRestrictions":["A", null]}]})", false},
      {R"({"jobs":[{"pubDate":null}]})", true},
      {R"({"jobs":[{"minSalary":1.2e5, "maxSalary":-3}]})", true},
      {R"({"jobs":[{"maxSalary":true}]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(read_himalayas_feed(c.body).has_value(), c.reads);
  }
}

// A job given as the array of its twelve values: a short one names the
// position of the first value it lacks, passing over the location list,
// which alone has a default.
TEST(HimalayasRecords, AShortPositionalJobNamesTheFirstMissingValue) {
  // A job's twelve values in key order, and one value too many.
  const std::string_view values[] = {
      R"("Designer")", R"("Northwind")", R"("Full_Time")", "90000",      "120000", R"("annual")",
      R"("EUR")",      R"(["Germany"])", R"("<p>x</p>")",  "1715000000", R"("g")", R"("a")",
      "null"};
  auto job_of = [&](std::size_t count) {
    return "[" + join_texts(std::span(values, count), ",") + "]";
  };
  struct Case {
    std::size_t values;
    std::string_view outcome;
  };
  const Case cases[] = {
      {0, "invalid length 0, expected struct Job with 12 elements"},
      {3, "invalid length 3, expected struct Job with 12 elements"},
      {7, "invalid length 8, expected struct Job with 12 elements"},
      {8, "invalid length 8, expected struct Job with 12 elements"},
      {11, "invalid length 11, expected struct Job with 12 elements"},
      {12, "ok"},
      {13, "trailing characters"},
  };
  for (const Case& c : cases) {
    const std::string body = R"({"jobs":[)" + job_of(c.values) + "]}";
    SCOPED_TRACE(body);
    const auto feed = read_himalayas_feed(body);
    const std::string outcome = feed ? "ok" : feed.error().message;
    EXPECT_EQ(outcome.substr(0, outcome.find(" at line")), c.outcome);
  }
}

}  // namespace
}  // namespace marrowin
