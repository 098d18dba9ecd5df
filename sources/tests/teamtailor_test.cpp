// Teamtailor boards: the RSS feed read item by item, and the fetch from
// the company's subdomain.
#include "sources/teamtailor.h"

#include <gtest/gtest.h>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using TeamtailorTest = BoardFetchTest;

// Eight items, each with its own twist. The first wraps its locations in a list and escapes its
// description twice; the second puts its locations directly in the item and has blank or
// unreadable values.
constexpr std::string_view kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:tt="https://teamtailor.com/locations">
<channel>
  <title>Acme jobs</title>
  <link>https://acme.teamtailor.com</link>
  <item>
    <title>Backend Engineer</title>
    <link>  https://acme.teamtailor.com/jobs/1-backend  </link>
    <guid>abc-1</guid>
    <pubDate>Mon, 06 May 2024 09:30:00 +0200</pubDate>
    <description>&lt;p&gt;Build &amp;amp; run&lt;/p&gt;</description>
    <remoteStatus>Fully</remoteStatus>
    <tt:department>Engineering</tt:department>
    <tt:locations>
      <tt:location><tt:name>Stockholm</tt:name></tt:location>
      <tt:location><tt:name>Stockholm</tt:name></tt:location>
      <tt:location><tt:city>Oslo</tt:city></tt:location>
      <tt:location><tt:name>Remote</tt:name></tt:location>
    </tt:locations>
  </item>
  <item>
    <title>Designer</title><link>https://acme.teamtailor.com/jobs/2</link>
    <guid></guid><tt:department> </tt:department><remoteStatus>hybrid</remoteStatus>
    <tt:location><tt:name>Stockholm</tt:name></tt:location>
    <tt:location><tt:name>Oslo</tt:name></tt:location>
    <tt:location><tt:name>Stockholm</tt:name></tt:location>
    <pubDate>whenever</pubDate>
  </item>
  <item><title>Ops</title><link>https://acme.teamtailor.com/jobs/3</link><remoteStatus>TEMPORARY</remoteStatus></item>
  <item><title>On site</title><link>https://acme.teamtailor.com/jobs/4</link><remoteStatus>on-site</remoteStatus></item>
  <item><title>Plain http</title><link>http://acme.teamtailor.com/jobs/5</link></item>
  <item><title>Upper scheme</title><link>HTTPS://acme.teamtailor.com/jobs/6</link></item>
  <item><title> </title><link>https://acme.teamtailor.com/jobs/7</link></item>
  <item><link>https://acme.teamtailor.com/jobs/8</link></item>
</channel>
</rss>)";

TEST(TeamtailorFeed, ItemsWithASecureLinkAndATitleBecomePostings) {
  const Postings postings = map_teamtailor_feed(kFeed, "acme", "Acme");

  // Four of the eight items are dropped: the plain http link, the link with its scheme in
  // capitals, the blank title and the missing title. The scheme is thus matched by exact case.
  ASSERT_EQ(postings.size(), 4u);
  const JobPosting& backend = postings[0];
  EXPECT_EQ(backend.source, "teamtailor");
  EXPECT_EQ(backend.board, "acme");
  EXPECT_EQ(backend.company, "Acme");
  EXPECT_EQ(backend.external_id, "abc-1");
  // The blanks around the link in the feed are trimmed.
  EXPECT_EQ(backend.url, "https://acme.teamtailor.com/jobs/1-backend");
  EXPECT_EQ(backend.title, "Backend Engineer");
  // The repeated Stockholm directly after the first is merged, and the location with just a city
  // adds nothing. The first Remote is a location's name and the second comes from the remote
  // status; these two are not merged.
  EXPECT_EQ(backend.location, "Stockholm · Remote · Remote");
  EXPECT_TRUE(backend.remote);
  EXPECT_EQ(backend.department, "Engineering");
  EXPECT_EQ(backend.employment_type, std::nullopt);
  // Reading the XML undoes the first escaping and leaves HTML, from which the paragraph tags are
  // then removed and the ampersand decoded.
  EXPECT_EQ(backend.description, "Build & run");
  ASSERT_TRUE(backend.posted_at);
  // The offset of two hours is taken off, so 09:30 becomes 07:30 in UTC.
  EXPECT_EQ(format_time_z(*backend.posted_at), "2024-05-06T07:30:00Z");

  const JobPosting& designer = postings[1];
  // Stockholm appears twice because merging affects neighbours alone. The hybrid status adds a
  // part to the location but does not make the posting remote.
  EXPECT_EQ(designer.location, "Stockholm · Oslo · Stockholm · Hybrid");
  EXPECT_FALSE(designer.remote);
  // An empty guid, a blank department and an unreadable date each become no value, and the posting
  // is still kept.
  EXPECT_EQ(designer.external_id, std::nullopt);
  EXPECT_EQ(designer.department, std::nullopt);
  EXPECT_EQ(designer.posted_at, std::nullopt);

  // The temporary status counts as remote just as the full one does, whereas on-site below adds no
  // text and leaves the flag false.
  EXPECT_EQ(postings[2].location, "Remote");
  EXPECT_TRUE(postings[2].remote);
  EXPECT_EQ(postings[3].location, "");
  EXPECT_FALSE(postings[3].remote);

  // A feed without items is an empty list, not a failure.
  EXPECT_TRUE(map_teamtailor_feed("<rss><channel></channel></rss>", "acme", "Acme").empty());
}

TEST_F(TeamtailorTest, TheFeedComesFromTheCompanysSubdomain) {
  fake.answer("/jobs.rss", CannedAnswer::xml(std::string(kFeed)));

  const Postings postings = fetched("teamtailor", "acme");

  // The same count as from the direct mapping shows that the fetch applies the same rules to the
  // items.
  EXPECT_EQ(postings.size(), 4u);
  const auto sent = fake.requests().at(0);
  // The board slug becomes the first label of the host, and the path is the same for any slug.
  EXPECT_EQ(sent.host, "acme.teamtailor.com");
  EXPECT_EQ(sent.target, "/jobs.rss");
}

}  // namespace
}  // namespace marrowin
