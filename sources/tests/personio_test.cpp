// Personio boards: the XML feed read position by position, and the fetch
// from the company's subdomain of the German jobs domain.
#include "sources/personio.h"

#include <gtest/gtest.h>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using PersonioTest = BoardFetchTest;

// Tests Personio's XML feed, both mapped directly from text by map_personio_feed and fetched
// through the fake. The mapping takes the feed text, the board and the company name, and builds
// each link from the board and the position's id. Positions that lack a usable id or name are left
// out one by one, and text without any whole position gives an empty result. The feed below mixes
// CDATA, escaped markup, blank fields and positions to be dropped.
constexpr std::string_view kFeed = R"(<?xml version="1.0" encoding="UTF-8"?>
<workzag-jobs>
  <position>
    <id> <![CDATA[ 1001 ]]> </id>
    <office>Berlin</office>
    <additionalOffices><office>Munich</office><office> Berlin </office><office>&#xD800;</office></additionalOffices>
    <department>Engineering</department>
    <schedule>full-time</schedule>
    <name>Backend Engineer</name>
    <createdAt>2024-05-01T10:00:00+02:00</createdAt>
    <jobDescriptions>
      <jobDescription><name>Your tasks</name><value><![CDATA[<ul><li>Build</li></ul>]]></value></jobDescription>
      <jobDescription><name>Benefits</name><value></value></jobDescription>
      <jobDescription><name></name><value>&lt;p&gt;Hello&lt;/p&gt;</value></jobDescription>
      <jobDescription><name> </name><value> </value></jobDescription>
    </jobDescriptions>
  </position>
  <position>
    <id>1002</id>
    <additionalOffices><office>Remote</office><office>Remote</office></additionalOffices>
    <department></department><schedule> </schedule>
    <name>R&amp;D Lead</name>
  </position>
  <position><id>12a</id><name>Letters in id</name></position>
  <position><id>-5</id><name>Negative id</name></position>
  <position><name>No id</name></position>
  <position>
    <id>1006</id>
    <jobDescriptions><jobDescription><name>Only a section name</name></jobDescription></jobDescriptions>
  </position>
</workzag-jobs>)";

TEST(PersonioFeed, PositionsWithANumericIdAndANameBecomePostings) {
  const Postings postings = map_personio_feed(kFeed, "acme", "Acme");

  // Two of six positions remain. "12a" and "-5" are not made of digits alone, one position has no
  // id, and 1006 has no name of its own: the name inside its jobDescription is a section heading
  // and must not be taken for the title.
  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& backend = postings[0];
  EXPECT_EQ(backend.source, "personio");
  EXPECT_EQ(backend.board, "acme");
  EXPECT_EQ(backend.company, "Acme");
  // The id sits in CDATA with spaces inside and around it; both are stripped before the digits are
  // checked.
  EXPECT_EQ(backend.external_id, "1001");
  EXPECT_EQ(backend.url, "https://acme.jobs.personio.de/job/1001");
  EXPECT_EQ(backend.title, "Backend Engineer");
  // Only adjacent repeats merge.
  EXPECT_EQ(backend.location, "Berlin · Munich · Berlin");
  EXPECT_FALSE(backend.remote);
  EXPECT_EQ(backend.employment_type, "full-time");
  EXPECT_EQ(backend.department, "Engineering");
  // CDATA and escaped markup are both read as HTML. A section with only a name keeps its heading,
  // one with only a value leaves an empty heading line before "Hello", and one where both are
  // blank is dropped.
  EXPECT_EQ(backend.description, "Your tasks\n• Build\n\nBenefits\n\n\nHello");
  ASSERT_TRUE(backend.posted_at);
  // The offset is applied: 10:00 at +02:00 is 08:00 UTC.
  EXPECT_EQ(format_time_z(*backend.posted_at), "2024-05-01T08:00:00Z");

  const JobPosting& lead = postings[1];
  EXPECT_EQ(lead.title, "R&D Lead");
  // Without an office of its own, the first additional office is read twice.
  EXPECT_EQ(lead.location, "Remote");
  EXPECT_TRUE(lead.remote);
  // A schedule of one space and an empty department both count as absent, not as empty text.
  EXPECT_EQ(lead.employment_type, std::nullopt);
  EXPECT_EQ(lead.department, std::nullopt);
  EXPECT_EQ(lead.description, "");
  EXPECT_EQ(lead.posted_at, std::nullopt);

  EXPECT_TRUE(map_personio_feed("<workzag-jobs/>", "acme", "Acme").empty());
  EXPECT_TRUE(map_personio_feed("not xml at all <position>", "acme", "Acme").empty());
}

// A feed is not a record: text that holds no whole position is an empty
// board, not a failure, however much of it there is.
TEST_F(PersonioTest, AFeedWithoutWholePositionsIsAnEmptyBoard) {
  // Each of the 100000 positions is opened and none is closed, about 3.4 million bytes in all. A
  // reader that searched to the end of the text again for each opening tag would become very slow
  // here.
  std::string hostile;
  for (int i = 0; i < 100000; ++i)
    hostile += "<position><id>1</id><name>x</name>";
  for (const std::string& body : {hostile, std::string("{\"jobs\": []}"), std::string()}) {
    fake.answer("/xml", CannedAnswer::xml(body));
    EXPECT_TRUE(fetched("personio", "acme").empty());
  }
}

TEST_F(PersonioTest, TheFeedComesFromTheCompanysGermanSubdomain) {
  fake.answer("/xml", CannedAnswer::xml(std::string(kFeed)));

  const Postings postings = fetched("personio", "acme");

  EXPECT_EQ(postings.size(), 2u);
  const auto sent = fake.requests().at(0);
  // The board name becomes the subdomain, so it appears in the host and not in the path.
  EXPECT_EQ(sent.host, "acme.jobs.personio.de");
  EXPECT_EQ(sent.target, "/xml");
  EXPECT_EQ(sent.header("Accept"),
            "application/xml, application/rss+xml, text/xml;q=0.9, */*;q=0.5");
}

}  // namespace
}  // namespace marrowin
