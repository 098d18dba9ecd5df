// Ashby boards through the fake provider: the request, the two skip rules
// and the mapping of places, remote work, descriptions and pay.
#include <gtest/gtest.h>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using AshbyTest = BoardFetchTest;

// Seven jobs go in and five postings come out: the one with isListed false and the one with an
// empty address are skipped, which shifts the indices below. A null or missing isListed counts as
// listed. Apart from the first, the jobs are cut down to the few members that decide one rule
// each.
TEST_F(AshbyTest, ListedJobsWithAnAddressMapWithPlacesRemoteWorkAndPay) {
  fake.answer("/posting-api/job-board/acme", CannedAnswer::json(R"({"apiVersion": "1", "jobs": [
    {"id": "j1", "title": "Engineer", "location": "Berlin",
     "secondaryLocations": [{"location": "Berlin"}, {"location": "Munich"}, {"location": "Munich"},
                            {}, {"location": "berlin"}],
     "department": "", "team": "Platform", "isRemote": false, "workplaceType": "Remote",
     "employmentType": "FullTime", "jobUrl": " https://jobs.ashbyhq.com/acme/j1 ",
     "descriptionPlain": " \n", "descriptionHtml": "<p>Build &amp; run</p>",
     "publishedAt": "2024-05-01T10:00:00.000+00:00", "isListed": null,
     "compensation": {"summaryComponents": [
       {"compensationType": "EquityPercentage", "minValue": 0.1},
       {"compensationType": "Salary", "interval": "1 YEAR", "currencyCode": "EUR",
        "minValue": 100000, "maxValue": 120000.0},
       {"compensationType": "Salary", "interval": "1 MONTH", "minValue": 1}]}},
    {"id": "unlisted", "jobUrl": "https://jobs.ashbyhq.com/acme/u", "isListed": false},
    {"id": "no-url", "title": "No page", "jobUrl": ""},
    {"jobUrl": "ftp://x", "location": "", "secondaryLocations": [{"location": "Munich"}],
     "workplaceType": "remote", "team": "Ops", "descriptionPlain": "Keep it  ",
     "publishedAt": "soon", "compensation": {"summaryComponents": [{"compensationType": "salary"}]}},
    {"jobUrl": "u", "location": "Berlin", "workplaceType": "Remote ", "isRemote": true,
     "compensation": {"summaryComponents": [{"compensationType": "Salary", "interval": "1 WEEK"}]}},
    {"jobUrl": "v", "location": "Remote - Europe", "workplaceType": "Hybrid",
     "compensation": {"summaryComponents": [{"compensationType": "Salary", "interval": "1 year"}]}},
    {"jobUrl": "w", "location": "Berlin", "workplaceType": "remote", "compensation": {}}
  ]})"));

  const Postings postings = fetched("ashby", "acme");

  ASSERT_EQ(postings.size(), 5u);
  const JobPosting& engineer = postings[0];
  EXPECT_EQ(engineer.source, "ashby");
  EXPECT_EQ(engineer.board, "acme");
  // No job in the answer names a company, so this name comes from outside it.
  EXPECT_EQ(engineer.company, "Acme Inc.");
  EXPECT_EQ(engineer.external_id, "j1");
  // The address is checked for being empty but not trimmed.
  EXPECT_EQ(engineer.url, " https://jobs.ashbyhq.com/acme/j1 ");
  // Repeated names appear once and an entry without a location adds nothing. Names are compared
  // with case, so "berlin" counts as another place.
  EXPECT_EQ(engineer.location, "Berlin · Munich · berlin");
  EXPECT_TRUE(engineer.remote);        // workplaceType, though isRemote is false
  EXPECT_EQ(engineer.department, "");  // a present department wins, even empty
  EXPECT_EQ(engineer.employment_type, "FullTime");
  // The plain text is just white space, so the HTML version is used, turned into text.
  EXPECT_EQ(engineer.description, "Build & run");
  ASSERT_TRUE(engineer.salary);
  // The first component of type "Salary" wins: the equity share before it is passed over, and the
  // monthly pay after it is ignored.
  EXPECT_EQ(engineer.salary->min, 100000.0);
  EXPECT_EQ(engineer.salary->max, 120000.0);
  EXPECT_EQ(engineer.salary->currency, "EUR");
  // "1 YEAR" is shortened to "year". The match is exact, as the later jobs show: "1 WEEK" and "1
  // year" come through as sent.
  EXPECT_EQ(engineer.salary->period, "year");
  ASSERT_TRUE(engineer.posted_at);
  EXPECT_EQ(format_time_z(*engineer.posted_at), "2024-05-01T10:00:00Z");

  const JobPosting& sparse = postings[1];
  EXPECT_EQ(sparse.external_id, std::nullopt);
  EXPECT_EQ(sparse.title, "");
  EXPECT_EQ(sparse.location, " · Munich");  // the empty main place stays first
  EXPECT_FALSE(sparse.remote);              // "remote" is not "Remote"
  EXPECT_EQ(sparse.department, "Ops");
  EXPECT_EQ(sparse.description, "Keep it  ");
  // A date that cannot be read, here "soon", leaves the field unset and does not cost the posting.
  EXPECT_EQ(sparse.posted_at, std::nullopt);
  EXPECT_FALSE(sparse.salary);  // "salary" is not "Salary"

  EXPECT_TRUE(postings[2].remote);  // isRemote
  // A salary component with no amounts and no currency still yields a salary, with just its period
  // set.
  ASSERT_TRUE(postings[2].salary);
  EXPECT_EQ(postings[2].salary->period, "1 WEEK");
  EXPECT_EQ(postings[2].salary->min, std::nullopt);
  EXPECT_EQ(postings[2].salary->currency, std::nullopt);

  EXPECT_TRUE(postings[3].remote);  // the location speaks of it
  EXPECT_EQ(postings[3].salary->period, "1 year");
  EXPECT_FALSE(postings[4].remote);
  // An empty compensation object gives no salary.
  EXPECT_FALSE(postings[4].salary);

  const auto sent = fake.requests().at(0);
  EXPECT_EQ(sent.host, "api.ashbyhq.com");
  // The query asks for the pay data that the salary checks above rest on.
  EXPECT_EQ(sent.target, "/posting-api/job-board/acme?includeCompensation=true");
}

}  // namespace
}  // namespace marrowin
