// SmartRecruiters boards through the fake provider: the paged requests,
// when paging stops, and the mapping of postings with their built addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using SmartRecruitersTest = BoardFetchTest;

// Used both to set up the fake and to build the expected request targets, so the two cannot drift
// apart.
constexpr std::string_view kPostingsPath = "/v1/companies/acme/postings";

// The ids depend on the index within a page alone, so pages of one size carry the same ids. The
// totals expected further down therefore also show that postings repeated across pages are kept.
CannedAnswer page_of(int count, std::optional<int> total) {
  return page_answer("content", count, "totalFound", total, [](int i) {
    return R"({"id":"p)" + std::to_string(i) + R"(","name":"Job"})";
  });
}

TEST_F(SmartRecruitersTest, PostingsMapWithBuiltAddressesPlacesAndIdentifiers) {
  fake.answer(std::string(kPostingsPath), CannedAnswer::json(R"json({"totalFound": 9, "content": [
    {"id": "744000", "name": "Senior Software Engineer (m/w/d)", "refNumber": "REF-1",
     "releasedDate": "2024-05-01T10:00:00.000Z",
     "location": {"fullLocation": "Berlin, Germany", "city": "Berlin", "country": "de", "remote": true},
     "company": {"identifier": "AcmeGmbH", "name": "Acme GmbH"},
     "department": {"label": "Engineering"}, "typeOfEmployment": {"label": "Full-time"}},
    {"id": "744001", "name": "Data & ML Engineer", "refNumber": "",
     "location": {"fullLocation": "", "city": "Berlin", "country": "de"},
     "company": {"identifier": "two..dots"}, "department": {}},
    {"id": "744002", "location": {"country": "straße", "remote": true}},
    {"id": "744003", "name": "Ops", "location": {"remote": true}, "company": {"identifier": "a b"}},
    {"id": "744-004", "name": "Hyphen in id"},
    {"id": "74400é", "name": "Accent in id"},
    {"name": "No id"},
    {"id": "", "name": "!!!", "location": null}
  ]})json"));

  const Postings postings = fetched("smartrecruiters", "acme");

  // Eight records give five postings: the ids with a hyphen or an accent and the record without an
  // id are dropped, while an empty id is kept. The indexes below rely on this size.
  ASSERT_EQ(postings.size(), 5u);
  const JobPosting& senior = postings[0];
  EXPECT_EQ(senior.source, "smartrecruiters");
  EXPECT_EQ(senior.board, "acme");
  EXPECT_EQ(senior.company, "Acme Inc.");  // the followed board's name, not the record's
  // The address joins the record's company identifier, the id and the title in lower case. Each
  // run of other characters in the title becomes one hyphen, and none is left at the end after the
  // closing bracket.
  EXPECT_EQ(senior.url,
            "https://jobs.smartrecruiters.com/AcmeGmbH/744000-senior-software-engineer-m-w-d");
  EXPECT_EQ(senior.external_id, "REF-1");
  // The full location wins over city and country, and the remote flag adds its own part.
  EXPECT_EQ(senior.location, "Berlin, Germany · Remote");
  EXPECT_TRUE(senior.remote);
  EXPECT_EQ(senior.department, "Engineering");
  EXPECT_EQ(senior.employment_type, "Full-time");
  EXPECT_EQ(senior.description, "");
  ASSERT_TRUE(senior.posted_at);
  EXPECT_EQ(format_time_z(*senior.posted_at), "2024-05-01T10:00:00Z");

  const JobPosting& data = postings[1];
  // The identifier with two dots is not used in the address; the followed board's slug takes its
  // place.
  EXPECT_EQ(data.url, "https://jobs.smartrecruiters.com/acme/744001-data-ml-engineer");
  EXPECT_EQ(data.external_id, "");  // a present reference wins, even empty
  // An empty full location counts as none, so city and country are joined, with the country in
  // upper case.
  EXPECT_EQ(data.location, "Berlin, DE");
  EXPECT_FALSE(data.remote);
  EXPECT_EQ(data.department, std::nullopt);  // a department without a label
  EXPECT_EQ(data.posted_at, std::nullopt);

  const JobPosting& untitled = postings[2];
  // Without a name the title part is empty, but the hyphen after the id stays.
  EXPECT_EQ(untitled.url, "https://jobs.smartrecruiters.com/acme/744002-");
  EXPECT_EQ(untitled.title, "");
  // No reference is present at all here, so the id stands in for it.
  EXPECT_EQ(untitled.external_id, "744002");
  EXPECT_EQ(untitled.location, "STRASSE · Remote");  // full upper-casing

  // With no place to show, the remote part stands alone and has no separator before it.
  EXPECT_EQ(postings[3].location, "Remote");
  EXPECT_EQ(postings[3].url, "https://jobs.smartrecruiters.com/acme/744003-ops");

  const JobPosting& empty_id = postings[4];
  // The title has no letter or digit and the id is empty, so just the joining hyphen remains.
  EXPECT_EQ(empty_id.url, "https://jobs.smartrecruiters.com/acme/-");
  EXPECT_EQ(empty_id.location, "");
  EXPECT_FALSE(empty_id.remote);
}

TEST_F(SmartRecruitersTest, PagingStopsAtEachPagesTotalAShortPageOrFivePages) {
  // Paging goes on while the page was full and the offset reached is below the total. With a total
  // of 250, offsets 100 and 200 are below it and 300 is not, so three requests are sent and the
  // fourth answer is never asked for. In the later total case the second page says 200, which
  // offset 200 has already reached.
  const struct Case {
    std::string name;
    std::vector<CannedAnswer> pages;
    std::size_t requests;
    std::size_t postings;
  } cases[] = {
      {"250 in full pages", std::vector<CannedAnswer>(4, page_of(100, 250)), 3, 300},
      {"no total reads as 0", {page_of(100, std::nullopt), page_of(100, 400)}, 1, 100},
      {"a short page", {page_of(100, 1000), page_of(40, 1000)}, 2, 140},
      {"an empty page", {page_of(100, 1000), page_of(0, 1000)}, 2, 100},
      // Each page's own total counts.
      {"a later total", {page_of(100, 1000), page_of(100, 200), page_of(100, 1000)}, 2, 200},
      {"the page limit", std::vector<CannedAnswer>(7, page_of(100, 100000)), 5, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sent =
        paged_fetch("smartrecruiters", "acme", std::string(kPostingsPath), c.pages, c.postings);

    // The size is asserted first because the loop checks just the requests that were sent.
    ASSERT_EQ(sent.size(), c.requests);
    for (std::size_t page = 0; page < sent.size(); ++page) {
      EXPECT_EQ(sent[page].host, "api.smartrecruiters.com");
      // The offset advances by the page size, so a fifth page asks for offset 400.
      EXPECT_EQ(sent[page].target,
                std::string(kPostingsPath) + "?limit=100&offset=" + std::to_string(page * 100));
    }
  }
}

TEST_F(SmartRecruitersTest, AnUnreadablePageFailsTheBoardAndDropsEarlierPages) {
  // The failure comes from the null remote flag: a missing id alone merely drops a record, and a
  // missing total reads as 0.
  fake.answer_in_turn(std::string(kPostingsPath),
                      {page_of(100, 500), page_of(100, 500),
                       CannedAnswer::json(R"({"content": [{"location": {"remote": null}}]})")});

  auto postings = fetch("smartrecruiters", "acme");

  ASSERT_FALSE(postings);
  EXPECT_EQ(source_error_message(postings.error()), "error decoding response body");
  // Three requests show that both good pages had been read before the failure, yet their 200
  // postings are not returned.
  EXPECT_EQ(fake.requests().size(), 3u);
}

}  // namespace
}  // namespace marrowin
