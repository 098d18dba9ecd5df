// Workable boards through the fake provider: the request, which job links
// count, the merge of entries that share a link, and the mapped fields.
#include <gtest/gtest.h>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using WorkableTest = BoardFetchTest;

// Entries with the same link form one posting. The first entry supplies the title and other
// fields, while later ones only add places. Five entries at the end of the list are dropped for
// their links.
TEST_F(WorkableTest, EntriesSharingALinkMergeTheirPlaces) {
  // The answer is registered under the path alone, although the request also carries a query,
  // checked at the end.
  fake.answer("/api/v1/widget/accounts/acme", CannedAnswer::json(R"({"name": "Acme", "jobs": [
    {"title": "Engineer", "shortcode": "AB1", "shortlink": "https://apply.workable.com/j/AB1",
     "city": "Berlin", "country": "Germany", "telecommuting": true,
     "employment_type": "Full-time", "department": "", "description": "<p>Build</p>",
     "published_on": "2024-05-02", "created_at": "2024-04-30T10:00:00Z"},
    {"shortlink": "https://apply.workable.com/j/AB1", "city": "Munich", "country": "Germany",
     "title": "ignored", "telecommuting": false},
    {"shortlink": "https://apply.workable.com/j/AB1", "city": "Berlin"},
    {"shortlink": "https://apply.workable.com/j/AB1"},
    {"title": "Designer", "url": "https://apply.workable.com/j/CD2", "employment_type": " ",
     "published_on": "someday", "created_at": "2024-04-30T10:00:00Z"},
    {"url": "https://apply.workable.com/j/CD2", "city": "Paris", "country": "France"},
    {"title": "Remote", "url": "https://apply.workable.com/j/EF3", "telecommuting": true,
     "created_at": "2024-04-30T10:00:00Z"},
    {"url": "https://apply.workable.com/j/EF3", "city": "  ", "country": "Spain"},
    {"url": "https://apply.workable.com/j/EF3", "city": " Madrid ", "country": "Spain"},
    {"title": "Wrong host", "shortlink": "https://example.com/j/X", "url": "https://apply.workable.com/j/X"},
    {"title": "Plain http", "url": "http://apply.workable.com/j/Y"},
    {"title": "Capital host", "url": "https://APPLY.workable.com/j/Z"},
    {"title": "Too short", "url": "https://apply.workable.com"},
    {"title": "No link"}
  ]})"));

  const Postings postings = fetched("workable", "acme");

  // AB1, CD2 and EF3 remain. "Wrong host" is dropped although its "url" would do, because a
  // "shortlink" that is present is the one judged.
  ASSERT_EQ(postings.size(), 3u);
  const JobPosting& engineer = postings[0];
  EXPECT_EQ(engineer.source, "workable");
  EXPECT_EQ(engineer.board, "acme");
  // The feed's own name, "Acme", is not used.
  EXPECT_EQ(engineer.company, "Acme Inc.");
  EXPECT_EQ(engineer.external_id, "AB1");
  EXPECT_EQ(engineer.url, "https://apply.workable.com/j/AB1");
  EXPECT_EQ(engineer.title, "Engineer");
  // "Remote" follows the first entry's place because that entry is telecommuting. The later
  // entries with just "Berlin" or no place at all add nothing.
  EXPECT_EQ(engineer.location, "Berlin, Germany · Remote · Munich, Germany");
  // The second entry's false does not take back the first entry's true.
  EXPECT_TRUE(engineer.remote);
  EXPECT_EQ(engineer.employment_type, "Full-time");
  // An empty text counts as absent, but a blank one is kept, as the designer's employment type " "
  // shows.
  EXPECT_EQ(engineer.department, std::nullopt);
  EXPECT_EQ(engineer.description, "Build");
  ASSERT_TRUE(engineer.posted_at);
  // The publication date is preferred to "created_at"; a date without a time means midnight UTC.
  EXPECT_EQ(format_time_z(*engineer.posted_at), "2024-05-02T00:00:00Z");

  const JobPosting& designer = postings[1];
  EXPECT_EQ(designer.location, "Paris, France");  // no joiner before the first place
  EXPECT_FALSE(designer.remote);
  // Without a "shortcode" there is no id; it is not taken from the link's last part, "CD2".
  EXPECT_EQ(designer.external_id, std::nullopt);
  EXPECT_EQ(designer.employment_type, " ");
  EXPECT_EQ(designer.description, "");
  EXPECT_EQ(designer.posted_at, std::nullopt);  // an unreadable publication date wins

  const JobPosting& remote = postings[2];
  // A blank city leaves the country alone, and " Madrid " keeps its spaces, hence the double space
  // after the joiner.
  EXPECT_EQ(remote.location, "Remote · Spain ·  Madrid , Spain");
  ASSERT_TRUE(remote.posted_at);
  // With no "published_on" at all, "created_at" is used.
  EXPECT_EQ(format_time_z(*remote.posted_at), "2024-04-30T10:00:00Z");

  const auto sent = fake.requests().at(0);
  EXPECT_EQ(sent.host, "apply.workable.com");
  EXPECT_EQ(sent.target, "/api/v1/widget/accounts/acme?details=true");
}

}  // namespace
}  // namespace marrowin
