// Remotive searches end to end: the exact address each search text
// produces, a realistic feed fetched through the real client and the board
// fetch and mapped to postings, and answers that must fail the search.
#include "sources/remotive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/board_fetch.h"
#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

// The search text goes out whole, as stored: not trimmed, not split at "@",
// and not checked, so even an empty or blank search is sent.
TEST(RemotiveSearchUrl, SendsTheWholeSearchTextFormEncoded) {
  struct Case {
    std::string_view search;
    std::string_view query;
  };
  // Form encoding turns a space into "+", so a real plus must go out as %2B or "c++" would arrive
  // as "c" and two spaces. Letters outside ASCII are encoded byte by byte from UTF-8, which makes
  // "ö" %C3%B6. Of the last signs, "*", "-", "." and "_" stay as they are and "~" does not.
  const Case cases[] = {
      {"rust", "search=rust&limit=100"},
      {"data engineer @ Berlin", "search=data+engineer+%40+Berlin&limit=100"},
      {"", "search=&limit=100"},
      {"   ", "search=+++&limit=100"},
      {" go ", "search=+go+&limit=100"},
      {"Malmö & Zürich", "search=Malm%C3%B6+%26+Z%C3%BCrich&limit=100"},
      {"c++/c# a=b?x#y", "search=c%2B%2B%2Fc%23+a%3Db%3Fx%23y&limit=100"},
      {"*-._~", "search=*-._%7E&limit=100"},
      {"line\nbreak\t", "search=line%0Abreak%09&limit=100"},
      {"100%", "search=100%25&limit=100"},
  };
  for (const Case& c : cases) {
    auto url = remotive_search_url(c.search);
    ASSERT_TRUE(url) << c.search;
    EXPECT_EQ(*url, "https://remotive.com/api/remote-jobs?" + std::string(c.query)) << c.search;
  }
}

constexpr std::string_view kFeedAnswer = R"json({
  "00-warning": "This API is rate limited.",
  "job-count": 4,
  "total-job-count": 1834,
  "jobs": [
    {
      "id": 1912345,
      "url": "https://remotive.com/remote-jobs/software-dev/senior-rust-engineer-1912345",
      "title": "Senior Rust Engineer",
      "company_name": "Ferrous Labs",
      "company_logo": "https://remotive.com/job/1912345/logo",
      "category": "Software Development",
      "tags": ["rust", "tokio"],
      "job_type": "full_time",
      "publication_date": "2024-05-02T11:22:33",
      "candidate_required_location": "Europe, UK ",
      "salary": "$120k - $150k",
      "description": "<p>We build <b>fast</b> things.</p><ul><li>Rust</li><li>Linux &amp; more</li></ul>"
    },
    {
      "id": -5,
      "url": "",
      "title": "",
      "company_name": "",
      "category": null,
      "job_type": "contract_to__hire",
      "publication_date": "last week",
      "candidate_required_location": null,
      "description": null
    },
    {
      "id": -9223372036854775808,
      "url": "http://example.com/relative",
      "title": "Tab\tand \u00e9scape \/ slash",
      "company_name": "Min Corp",
      "job_type": "",
      "candidate_required_location": ""
    },
    {
      "id": 1912345,
      "url": "https://remotive.com/remote-jobs/software-dev/senior-rust-engineer-1912345",
      "title": "Senior Rust Engineer",
      "company_name": "Ferrous Labs"
    }
  ]
})json";

// Fills in what is the same for each posting of this feed: remote is set whatever the job says,
// and the board is the whole search text. Fields left alone here are expected to keep their
// defaults.
JobPosting remotive_posting(std::string id, std::string url, std::string title,
                            std::string company) {
  JobPosting posting;
  posting.source = "remotive";
  posting.board = "rust @ Europe";
  posting.external_id = std::move(id);
  posting.url = std::move(url);
  posting.title = std::move(title);
  posting.company = std::move(company);
  posting.remote = true;
  posting.location = "Remote";
  return posting;
}

std::vector<JobPosting> expected_feed_postings() {
  const std::string rust_url =
      "https://remotive.com/remote-jobs/software-dev/senior-rust-engineer-1912345";
  std::vector<JobPosting> expected;

  JobPosting rust = remotive_posting("1912345", rust_url, "Senior Rust Engineer", "Ferrous Labs");
  // The trailing space comes from the feed and is kept, as locations are not trimmed.
  rust.location = "Remote \u00B7 Europe, UK ";
  rust.employment_type = "full time";
  rust.department = "Software Development";
  rust.description = "We build fast things.\n\n• Rust\n• Linux & more";
  // The feed's date has no offset and is read as UTC.
  rust.posted_at = utc("2024-05-02T11:22:33Z");
  expected.push_back(rust);

  // An empty link and title do not drop a job here, unlike in the Remote OK mapping. The null
  // category, location and description and the unreadable date "last week" leave the defaults in
  // place.
  JobPosting blank = remotive_posting("-5", "", "", "");
  // Each underscore becomes one space, so the doubled one in "contract_to__hire" leaves two.
  blank.employment_type = "contract to  hire";
  expected.push_back(blank);

  JobPosting smallest = remotive_posting("-9223372036854775808", "http://example.com/relative",
                                         "Tab\tand éscape / slash", "Min Corp");
  // An empty location is still a location and gets its separator, with nothing behind it; a null
  // or missing one gives plain "Remote".
  smallest.location = "Remote \u00B7 ";
  smallest.employment_type = "";
  expected.push_back(smallest);

  // A repeated job stays: the store merges duplicates.
  expected.push_back(remotive_posting("1912345", rust_url, "Senior Rust Engineer", "Ferrous Labs"));
  return expected;
}

class RemotiveFetchTest : public BoardFetchTest {
 protected:
  // This overload hides the base class's fetch, so the call must name the base. The company handed
  // over differs from those in the feed, which shows that the feed's own company names win.
  SourceResult<Postings> fetch(std::string_view search) {
    return BoardFetchTest::fetch("remotive", search, "ignored company");
  }
};

TEST_F(RemotiveFetchTest, EveryJobOfTheFeedBecomesARemotePosting) {
  fake.answer("/api/remote-jobs", CannedAnswer::json(std::string(kFeedAnswer)));

  auto postings = fetch("rust @ Europe");

  ASSERT_TRUE(postings) << source_error_message(postings.error());
  auto requests = fake.requests();
  // One request only: the answer reports 1834 jobs in total, yet no further page is asked for.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].host, "remotive.com");
  EXPECT_EQ(requests[0].target, "/api/remote-jobs?search=rust+%40+Europe&limit=100");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");

  expect_postings(*postings, expected_feed_postings());
}

TEST_F(RemotiveFetchTest, EmptyFeedsAndBlankSearchesSucceed) {
  // An object without "jobs" reads as an empty list, and white space around the document is
  // accepted. Each round replaces the canned answer for the same path.
  for (std::string_view answer : {"{}", R"({"jobs": []})", " {\"jobs\":[]}\r\n\t "}) {
    fake.answer("/api/remote-jobs", CannedAnswer::json(std::string(answer)));
    auto postings = fetch("  ");
    ASSERT_TRUE(postings) << answer << ": " << source_error_message(postings.error());
    EXPECT_TRUE(postings->empty());
  }
  // The two blanks of the search are sent as two plus signs, not trimmed or refused.
  EXPECT_EQ(fake.requests().back().target, "/api/remote-jobs?search=++&limit=100");
}

// This feed is read as one document, so a single bad job loses the good ones around it too. Remote
// OK's listing, read element by element, drops only the bad job.
TEST_F(RemotiveFetchTest, OneUnreadableJobFailsTheWholeSearch) {
  const std::string good = R"({"id": 1, "url": "u", "title": "t", "company_name": "c"})";
  // Missing "jobs" is fine but null is not. The id must be written as a whole number: 1.0 and 1e3
  // are refused despite their whole values, and 9223372036854775808 is one more than a signed
  // 64-bit integer holds. A repeated key is refused even when both values agree, and so is
  // anything after the closing brace.
  const std::string cases[] = {
      R"({"jobs": null})",
      R"({"jobs": {}})",
      R"({"jobs": [{"id": 1, "url": "u", "title": "t"}]})",  // no company_name
      R"({"jobs": [{"id": 1, "url": "u", "title": "t", "company_name": null}]})",
      R"({"jobs": [{"id": "1", "url": "u", "title": "t", "company_name": "c"}]})",
      R"({"jobs": [{"id": 1.0, "url": "u", "title": "t", "company_name": "c"}]})",
      R"({"jobs": [{"id": 1e3, "url": "u", "title": "t", "company_name": "c"}]})",
      R"({"jobs": [{"id": 9223372036854775808, "url": "u", "title": "t", "company_name": "c"}]})",
      R"({"jobs": [{"id": 1, "url": "u", "title": "t", "title": "t", "company_name": "c"}]})",
      R"({"jobs": [{"id": 1, "url": "u", "title": "t", "company_name": "c", "job_type": 3}]})",
      R"({"jobs": [)" + good + ", " + good + R"(, {"id": 3}]})",
      "<html>Too many requests</html>",
      R"({"jobs": []}x)",
  };
  for (const std::string& body : cases) {
    fake.answer("/api/remote-jobs", CannedAnswer::json(body));
    auto postings = fetch("rust");
    ASSERT_FALSE(postings) << body;
    // The message is the same for each cause, so it does not tell which job or field was
    // unreadable.
    EXPECT_EQ(source_error_message(postings.error()), "error decoding response body") << body;
  }
}

}  // namespace
}  // namespace marrowin
