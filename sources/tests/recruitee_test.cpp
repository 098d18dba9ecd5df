// Recruitee boards through the fake provider: the company's own host,
// which offers are listed, and the mapped places, texts and pay.
#include <gtest/gtest.h>

#include <limits>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using RecruiteeTest = BoardFetchTest;

// Twelve offers go in and five come out, in feed order: 123, -7, the one without an id, 11 and 12.
// Id 2 falls to its "(SAMPLE)" title, 4 to plain http, 6 and 7 to a status other than the exact
// text "published", 8 to a title of blanks only and 9 to a missing title. A missing status does
// not count against an offer.
TEST_F(RecruiteeTest, PublishedOffersWithASecurePageMapInOrder) {
  fake.answer("/api/offers/", CannedAnswer::json(R"json({"offers": [
    {"id": 123, "title": " Backend Engineer ", "location": "Berlin", "remote": true,
     "careers_url": "https://acme.recruitee.com/o/backend", "department": "Engineering",
     "employment_type_code": "full_time", "description": "<p>Build</p>",
     "requirements": "<ul><li>C++</li></ul>", "published_at": "2024-05-01 10:00:00 UTC",
     "salary": {"min": "45000", "max": 60000, "period": "year", "currency": "EUR"},
     "status": "published"},
    {"id": 2, "title": "Backend Engineer (SAMPLE)", "careers_url": "https://acme.recruitee.com/o/s"},
    {"id": -7, "title": "Support", "location": "Work from home", "careers_url": "https://x",
     "employment_type_code": "internship", "requirements": "<p></p>",
     "salary": {"min": "45.000", "max": true}},
    {"id": 4, "title": "Plain http", "careers_url": "http://acme.recruitee.com/o/p"},
    {"title": "No id", "remote": true, "location": "Remote (EU)", "careers_url": "https://y",
     "salary": {"min": "45,000", "currency": "EUR"}},
    {"id": 6, "title": "Closed", "careers_url": "https://z", "status": "closed"},
    {"id": 7, "title": "Capital status", "careers_url": "https://z", "status": "Published"},
    {"id": 8, "title": " \u00a0", "careers_url": "https://z"},
    {"id": 9, "careers_url": "https://z"},
    {"id": 10, "title": "Sample job (sample job)", "remote": true, "careers_url": "HTTPS://z"},
    {"id": 11, "title": "Only max", "careers_url": "https://m",
     "salary": {"max": 5000, "period": "month"}, "remote": false, "location": "Berlin"},
    {"id": 12, "title": "Words", "careers_url": "https://n",
     "salary": {"min": "+1e3", "max": "INFINITY"}, "remote": true}
  ]})json"));

  const Postings postings = fetched("recruitee", "acme");

  // An ASSERT, because the checks below index up to postings[4] and must not run on a shorter
  // list.
  ASSERT_EQ(postings.size(), 5u);
  const JobPosting& backend = postings[0];
  EXPECT_EQ(backend.source, "recruitee");
  EXPECT_EQ(backend.board, "acme");
  EXPECT_EQ(backend.company, "Acme Inc.");
  EXPECT_EQ(backend.external_id, "123");
  EXPECT_EQ(backend.url, "https://acme.recruitee.com/o/backend");
  // Outer spaces stay in a title that is kept; blanks matter only when nothing else is there, as
  // with id 8.
  EXPECT_EQ(backend.title, " Backend Engineer ");
  // The remote flag adds its word to a place that does not mention it.
  EXPECT_EQ(backend.location, "Berlin · Remote");
  EXPECT_TRUE(backend.remote);
  EXPECT_EQ(backend.employment_type, "full time");
  EXPECT_EQ(backend.department, "Engineering");
  // The requirements follow the description after a blank line, and list items become bullets.
  EXPECT_EQ(backend.description, "Build\n\n• C++");
  ASSERT_TRUE(backend.salary);
  // The minimum came as JSON text and the maximum as a number; both are read.
  EXPECT_EQ(backend.salary->min, 45000.0);
  EXPECT_EQ(backend.salary->max, 60000.0);
  EXPECT_EQ(backend.salary->currency, "EUR");
  EXPECT_EQ(backend.salary->period, "year");
  ASSERT_TRUE(backend.posted_at);
  EXPECT_EQ(format_time_z(*backend.posted_at), "2024-05-01T10:00:00Z");

  const JobPosting& support = postings[1];
  EXPECT_EQ(support.external_id, "-7");
  EXPECT_EQ(support.location, "Work from home");
  EXPECT_TRUE(support.remote);  // the location speaks of it
  EXPECT_EQ(support.employment_type, "internship");
  EXPECT_EQ(support.description, "");
  ASSERT_TRUE(support.salary);
  EXPECT_EQ(support.salary->min, 45.0);  // a decimal point, not a grouping
  // A JSON true is not a number, so this bound stays unset while the minimum alone keeps the pay.
  EXPECT_EQ(support.salary->max, std::nullopt);

  const JobPosting& no_id = postings[2];
  EXPECT_EQ(no_id.external_id, std::nullopt);
  EXPECT_EQ(no_id.location, "Remote (EU)");  // already says so
  EXPECT_FALSE(no_id.salary);                // no bound is a number

  EXPECT_EQ(postings[3].title, "Only max");
  EXPECT_FALSE(postings[3].remote);
  EXPECT_EQ(postings[3].location, "Berlin");
  ASSERT_TRUE(postings[3].salary);
  // One bound is enough for pay, whichever of the two it is.
  EXPECT_EQ(postings[3].salary->min, std::nullopt);
  EXPECT_EQ(postings[3].salary->max, 5000.0);
  EXPECT_EQ(postings[3].salary->period, "month");

  EXPECT_EQ(postings[4].location, "Remote");
  ASSERT_TRUE(postings[4].salary);
  // Number texts may carry a sign and an exponent: "+1e3" is 1000. The word INFINITY reads as a
  // number too.
  EXPECT_EQ(postings[4].salary->min, 1000.0);
  EXPECT_EQ(postings[4].salary->max, std::numeric_limits<double>::infinity());

  const auto sent = fake.requests().at(0);
  // The board name becomes the first label of the host, so each company is asked at its own
  // address.
  EXPECT_EQ(sent.host, "acme.recruitee.com");
  EXPECT_EQ(sent.target, "/api/offers/");
}

}  // namespace
}  // namespace marrowin
