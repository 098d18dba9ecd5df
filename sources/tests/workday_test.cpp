// Workday boards through the fake provider: the paged list requests, when
// paging stops, the mapping of postings, and the age words of a posting.
#include "sources/workday.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using namespace std::chrono_literals;
using testing::CannedAnswer;

using WorkdayTest = BoardFetchTest;

// The board "acme.wd5.Careers" supplies both names in this path, "acme" and "Careers"; "wd5"
// appears only in the host.
constexpr std::string_view kJobsPath = "/wday/cxs/acme/Careers/jobs";

// A page of `count` postings, each with a path of its own, and the total.
CannedAnswer page_of(int count, std::optional<int> total) {
  return page_answer("jobPostings", count, "total", total, [](int i) {
    // For i = 3 this gives {"title":"Job","externalPath":"/job/X_R3"}. The path has the "/job/"
    // start that a posting needs to be kept.
    return R"({"title":"Job","externalPath":"/job/X_R)" + std::to_string(i) + R"("})";
  });
}

// A posting is kept only if its path starts with "/job/", so "/jobs/Berlin/X_R2" and "job/X_R3"
// are dropped, while a bare "/job/" passes.
TEST_F(WorkdayTest, PostingsMapToTheTenantsJobPages) {
  fake.answer(std::string(kJobsPath), CannedAnswer::json(R"({"total": 4, "jobPostings": [
    {"title": "Engineer", "externalPath": "/job/Berlin/Engineer_R1", "locationsText": "Remote, Germany",
     "postedOn": "Posted Yesterday", "bulletFields": ["R1", "Berlin"]},
    {"title": "Listed elsewhere", "externalPath": "/jobs/Berlin/X_R2", "bulletFields": ["R2"]},
    {"title": "No slash", "externalPath": "job/X_R3"},
    {"externalPath": "/job/", "bulletFields": [""], "postedOn": null}
  ]})"));

  // The fetch reads the clock itself, so its moment is known only to lie between these two
  // readings.
  const Timestamp before = now_utc();
  const Postings postings = fetched("workday", "acme.wd5.Careers");
  const Timestamp after = now_utc();

  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& engineer = postings[0];
  EXPECT_EQ(engineer.source, "workday");
  EXPECT_EQ(engineer.board, "acme.wd5.Careers");
  EXPECT_EQ(engineer.company, "Acme Inc.");
  EXPECT_EQ(engineer.url, "https://acme.wd5.myworkdayjobs.com/Careers/job/Berlin/Engineer_R1");
  // The id is the first bullet field, not the end of the path.
  EXPECT_EQ(engineer.external_id, "R1");
  EXPECT_EQ(engineer.location, "Remote, Germany");
  // The location text "Remote, Germany" is the only sign of remote work in this entry.
  EXPECT_TRUE(engineer.remote);
  EXPECT_EQ(engineer.description, "");
  ASSERT_TRUE(engineer.posted_at);
  // "Yesterday" is exactly 24 hours before the fetch, so both bounds move back by the same amount.
  EXPECT_GE(*engineer.posted_at, before - 24h);
  EXPECT_LE(*engineer.posted_at, after - 24h);

  const JobPosting& bare = postings[1];
  EXPECT_EQ(bare.url, "https://acme.wd5.myworkdayjobs.com/Careers/job/");
  // An empty first bullet gives an id that is present but empty, unlike a missing one.
  EXPECT_EQ(bare.external_id, "");
  EXPECT_EQ(bare.title, "");
  EXPECT_EQ(bare.location, "");
  EXPECT_FALSE(bare.remote);
  // A null "postedOn" is accepted and gives no time.
  EXPECT_EQ(bare.posted_at, std::nullopt);

  const auto sent = fake.requests().at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.host, "acme.wd5.myworkdayjobs.com");
  EXPECT_EQ(sent.target, kJobsPath);
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  // The body is compared byte for byte, so the order of the keys and the absence of spaces matter
  // too.
  EXPECT_EQ(sent.body, R"({"appliedFacets":{},"limit":20,"offset":0,"searchText":""})");
}

// After each page the postings read so far are held against the first page's total. With a total
// of 21, 20 postings call for a second request; with 60, the third page ends the walk. A page of
// fewer than 20 ends it whatever the total says, and ten pages end it even when, as in the last
// case, twelve are ready and 1000 postings are promised.
TEST_F(WorkdayTest, PagingStopsAtTheFirstPagesTotalAShortPageOrTenPages) {
  const struct Case {
    std::string name;
    std::vector<CannedAnswer> pages;
    // How many requests must be sent, which can be fewer than the pages on offer.
    std::size_t requests;
    std::size_t postings;
  } cases[] = {
      {"a full page that is the whole total", {page_of(20, 20)}, 1, 20},
      {"one more than a page", {page_of(20, 21), page_of(1, 21)}, 2, 21},
      {"no total reads as 0", {page_of(20, std::nullopt), page_of(20, 40)}, 1, 20},
      {"a short page", {page_of(20, 100), page_of(5, 100)}, 2, 25},
      {"an empty page", {page_of(20, 100), page_of(0, 100)}, 2, 20},
      // Later pages' totals are not read: page 1 says 20, page 0 said 60.
      {"the first total counts", {page_of(20, 60), page_of(20, 20), page_of(20, 20)}, 3, 60},
      {"the page limit", std::vector<CannedAnswer>(12, page_of(20, 1000)), 10, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sent =
        paged_fetch("workday", "acme.wd5.Careers", std::string(kJobsPath), c.pages, c.postings);

    // A request too many fails here even if it would have added no postings.
    ASSERT_EQ(sent.size(), c.requests);
    for (std::size_t page = 0; page < sent.size(); ++page) {
      // The offset counts postings, not pages: the third request asks from 40.
      EXPECT_EQ(sent[page].body, R"({"appliedFacets":{},"limit":20,"offset":)" +
                                     std::to_string(page * 20) + R"(,"searchText":""})");
    }
  }
}

// The 40 postings of the first two pages are not handed out as a partial result: the caller gets
// an error in place of the whole board.
TEST_F(WorkdayTest, AFailedPageFailsTheBoardAndDropsEarlierPages) {
  fake.answer_in_turn(std::string(kJobsPath),
                      {page_of(20, 100), page_of(20, 100), CannedAnswer::status_only(503)});

  auto postings = fetch("workday", "acme.wd5.Careers");

  ASSERT_FALSE(postings);
  EXPECT_EQ(postings.error().kind, SourceErrorKind::Http);
  EXPECT_EQ(postings.error().status, 503);
  // The third request is the failed one, so it is neither repeated nor followed by another page.
  EXPECT_EQ(fake.requests().size(), 3u);
}

// The current time is passed in, so the results can be compared exactly. The time of day is kept:
// "Posted 3 Days Ago" gives 2024-05-07 13:45.
TEST(WorkdayPostedAt, AgeWordsCountBackFromNow) {
  const Timestamp now = std::chrono::sys_days{2024y / 5 / 10} + 13h + 45min;
  // A negative count goes forward, so days_ago(-2) is 2024-05-12 13:45, as "-2 Days Ago" is read.
  const auto days_ago = [&](int days) { return std::optional(now - days * 24h); };
  // The number may carry one sign or a trailing "+", and must be set off from "Days" by white
  // space, for which a no-break space or an em space will do. 200000 days lead to the year 1476,
  // still in range. The last two rows lie on either side of the largest signed 64-bit number, so
  // one is too large to subtract and the other too large to read.
  const struct {
    std::optional<std::string> text;
    std::optional<Timestamp> posted;
  } cases[] = {
      {"Posted Today", now},
      {"POSTED TODAY", now},
      {"Posted Yesterday", days_ago(1)},
      {"Posted 3 Days Ago", days_ago(3)},
      {"Posted 30+ Days Ago", days_ago(30)},
      {"Posted 3 Days Ago, 12 applicants", days_ago(3)},
      {"Posted +2 Days Ago", days_ago(2)},
      {"Posted -2 Days Ago", days_ago(-2)},
      {"Posted\u00a04\u2003Days Ago", days_ago(4)},
      {"Posted 3days Ago", std::nullopt},
      {"Posted +-2 Days Ago", std::nullopt},
      {"Posted Recently", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
      {"Posted 200000 Days Ago", days_ago(200000)},
      // Before the year 0001: no time rather than a wrapped one.
      {"Posted 740000 Days Ago", std::nullopt},
      {"Posted 9223372036854775807 Days Ago", std::nullopt},
      {"Posted 9223372036854775808 Days Ago", std::nullopt},
  };
  for (const auto& c : cases) {
    // The text names the failing row, with "(none)" for the row that has no text.
    EXPECT_EQ(workday_posted_at(c.text, now), c.posted) << c.text.value_or("(none)");
  }
}

}  // namespace
}  // namespace marrowin
