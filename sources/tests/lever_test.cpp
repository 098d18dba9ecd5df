// Lever boards through the fake provider: the request of each variant and
// the mapping of postings.
#include <gtest/gtest.h>

#include "core/base/time.h"
#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using LeverTest = BoardFetchTest;

// Tests Lever boards from a canned answer to finished postings, and the request that each provider
// variant sends. Each test registers its answer with the fake by path, then calls fetched, which
// runs the fetch, and looks at the postings or at the requests that the fake recorded. The records
// below are a full posting, two without a page, a nearly bare one and one that brings plain text
// for its description.
constexpr std::string_view kPostings = R"([
  {"id": "a1", "text": "Backend Engineer", "hostedUrl": "https://jobs.lever.co/acme/a1",
   "categories": {"location": "Berlin", "allLocations": ["berlin", "Munich", "MUNICH", "Munich "],
                  "commitment": "Full-time", "team": "", "department": "Engineering"},
   "workplaceType": "onsite", "descriptionPlain": " \n ", "description": "<p>Build things</p>",
   "lists": [{"text": "You bring", "content": "<ul><li>C++</li></ul>"},
             {"text": "Nothing here", "content": "<p></p>"}, {"text": "No content"}],
   "additionalPlain": "  Benefits  ", "createdAt": 1714557600123,
   "salaryRange": {"min": 100000, "max": 120000.5, "currency": "EUR", "interval": "per-year-salary"},
   "unknown": {"nested": [1, {"deep": null}]}},
  {"id": "gone1", "text": "No page", "hostedUrl": ""},
  {"id": "gone2", "text": "No page either", "hostedUrl": null},
  {"id": "", "hostedUrl": " ", "workplaceType": "remote", "createdAt": -1},
  {"id": "c3", "text": "Support", "hostedUrl": "https://jobs.lever.co/acme/c3",
   "categories": {"location": "Remote - US", "department": "Support"}, "workplaceType": "Remote",
   "descriptionPlain": "Help people.", "description": "<p>ignored</p>",
   "lists": [{"content": "<p>Shifts</p>"}], "salaryRange": {"interval": "Per-Week"},
   "createdAt": 9223372036854775807}
])";

TEST_F(LeverTest, PostingsMapWithTheirDescriptionLocationSalaryAndTime) {
  fake.answer("/v0/postings/acme", CannedAnswer::json(std::string(kPostings)));

  const Postings postings = fetched("lever", "acme");

  // Five records give three postings: an empty or null hostedUrl drops the record. The index of a
  // posting is therefore not the index of its record.
  ASSERT_EQ(postings.size(), 3u);
  const JobPosting& full = postings[0];
  EXPECT_EQ(full.source, "lever");
  EXPECT_EQ(full.board, "acme");
  EXPECT_EQ(full.company, "Acme Inc.");
  EXPECT_EQ(full.external_id, "a1");
  EXPECT_EQ(full.url, "https://jobs.lever.co/acme/a1");
  EXPECT_EQ(full.title, "Backend Engineer");
  // Case variants go; the variant with a trailing space is another place.
  EXPECT_EQ(full.location, "Berlin · Munich · Munich ");
  EXPECT_FALSE(full.remote);
  EXPECT_EQ(full.employment_type, "Full-time");
  EXPECT_EQ(full.department, "");  // a present team wins, even empty
  // descriptionPlain is blank here, so the HTML description is used instead. A list whose content
  // is empty or missing disappears together with its heading, and the additional text comes last,
  // trimmed.
  EXPECT_EQ(full.description, "Build things\n\nYou bring\n• C++\n\nBenefits");
  ASSERT_TRUE(full.salary);
  EXPECT_EQ(full.salary->min, 100000.0);
  EXPECT_EQ(full.salary->max, 120000.5);
  EXPECT_EQ(full.salary->currency, "EUR");
  // The interval "per-year-salary" is reduced to "year"; the "Per-Week" of the last record is
  // passed on as written.
  EXPECT_EQ(full.salary->period, "year");
  ASSERT_TRUE(full.posted_at);
  // createdAt counts milliseconds since 1970: 1714557600123 is 1714557600 seconds, 10:00:00 on
  // that day, plus 123 ms.
  EXPECT_EQ(format_time_z(*full.posted_at), "2024-05-01T10:00:00.123Z");

  const JobPosting& bare = postings[1];
  // A single space is not empty, so this record is kept and its link is not trimmed.
  EXPECT_EQ(bare.url, " ");
  EXPECT_EQ(bare.external_id, "");
  EXPECT_EQ(bare.title, "");
  EXPECT_EQ(bare.location, "");
  EXPECT_TRUE(bare.remote);  // workplaceType "remote" alone
  EXPECT_EQ(bare.employment_type, std::nullopt);
  EXPECT_EQ(bare.department, std::nullopt);
  EXPECT_EQ(bare.description, "");
  EXPECT_FALSE(bare.salary);
  ASSERT_TRUE(bare.posted_at);
  // Times before 1970 are valid: -1 is one millisecond before the epoch.
  EXPECT_EQ(format_time_z(*bare.posted_at), "1969-12-31T23:59:59.999Z");

  const JobPosting& plain = postings[2];
  EXPECT_TRUE(plain.remote);  // through the location, not "Remote"
  EXPECT_EQ(plain.department, "Support");
  // The plain text wins over the HTML description. The list has no heading but still takes a
  // heading line, so the blank line between sections is followed by an empty one, which makes
  // three line breaks.
  EXPECT_EQ(plain.description, "Help people.\n\n\nShifts");
  // An interval alone is enough for a salary; the amounts stay unset.
  ASSERT_TRUE(plain.salary);
  EXPECT_EQ(plain.salary->min, std::nullopt);
  EXPECT_EQ(plain.salary->period, "Per-Week");
  EXPECT_EQ(plain.posted_at, std::nullopt);  // beyond what a time holds
}

TEST_F(LeverTest, EachVariantAsksItsOwnHostAndBothNameTheSourceLever) {
  // The answer is registered by path without a host, so it serves both variants.
  fake.answer("/v0/postings/acme", CannedAnswer::json(R"([{"id": "x", "hostedUrl": "h"}])"));

  for (const auto& [provider, host] :
       {std::pair{"lever", "api.lever.co"}, std::pair{"lever_eu", "api.eu.lever.co"}}) {
    const Postings postings = fetched(provider, "acme");
    ASSERT_EQ(postings.size(), 1u);
    EXPECT_EQ(postings[0].source, "lever");
    // The fake keeps the requests of earlier rounds, so the last one belongs to this variant.
    const auto sent = fake.requests().back();
    EXPECT_EQ(sent.host, host);
    EXPECT_EQ(sent.target, "/v0/postings/acme?mode=json");
    EXPECT_EQ(sent.header("Accept"), "application/json");
  }
}

}  // namespace
}  // namespace marrowin
