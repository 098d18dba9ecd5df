// Hacker News searches: the hiring thread found by its title, then its
// top-level comments matched against the saved search.
#include "sources/hackernews.h"

#include <gtest/gtest.h>

#include "sources/tests/search_service_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

constexpr std::string_view kStories = R"json({
  "hits": [
    {"objectID": "40500000", "title": "Ask HN: Who wants to be hired? (May 2024)",
     "author": "whoishiring", "_tags": ["story"]},
    {"objectID": "40500001", "title": "ask hn: who is hiring? (May 2024)"},
    {"objectID": "40500002"},
    {"objectID": "12a3", "title": "Ask HN: Who is hiring? (May 2024)"},
    {"objectID": "40563283", "title": "Ask HN: Who is hiring? (May 2024)", "points": 400},
    {"objectID": "39894820", "title": "Ask HN: Who is hiring? (April 2024)"}
  ],
  "nbHits": 6, "page": 0
})json";

constexpr std::string_view kThread = R"json({
  "id": 40563283, "created_at": "2024-05-01T15:00:00.000Z", "type": "story",
  "title": "Ask HN: Who is hiring? (May 2024)", "text": null,
  "children": [
    {"id": 40563300, "created_at": "2024-05-01T15:01:10.000Z", "author": "acme_hr",
     "text": "Acme Corp | Senior  Rust Engineer | Remote (US) | Full-time | USD 150k<p>We build <i>storage</i> engines in Rust.",
     "children": [
       {"id": 40563400, "text": "Rust Engineer | Reply | Berlin", "children": []}
     ]},
    {"id": 40563301, "created_at": "2024-05-01T15:02:00.000Z",
     "text": "Initech | Data Engineer | Berlin<p>Python and SQL.", "children": []},
    {"id": 40563302, "text": null, "children": []},
    {"id": 40563303, "created_at": "2024-05-01T15:03:00.000Z",
     "text": "We are hiring Rust people, mail me.", "children": []},
    {"id": 40563304, "created_at": "not a date",
     "text": "| Globex | Rust Developer | Berlin", "children": []}
  ]
})json";

TEST_F(SearchServiceTest, HackerNewsThreadCommentsBecomePostings) {
  fake.answer("/api/v1/search_by_date", CannedAnswer::json(std::string(kStories)));
  fake.answer("/api/v1/items/40563283", CannedAnswer::json(std::string(kThread)));

  Postings postings = fetch_postings("hackernews", "rust @ Berlin");

  auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].host, "hn.algolia.com");
  EXPECT_EQ(requests[1].target, "/api/v1/items/40563283");
  // The reply in the first comment's tree is not an offer; the second
  // comment misses the keyword, the third is deleted, the fourth has no
  // "|" line.
  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& first = postings[0];
  EXPECT_EQ(first.source, "hackernews");
  EXPECT_EQ(first.board, "rust @ Berlin");
  EXPECT_EQ(first.external_id, "40563300");
  EXPECT_EQ(first.url, "https://news.ycombinator.com/item?id=40563300");
  EXPECT_EQ(first.company, "Acme Corp");
  EXPECT_EQ(first.title, "Senior Rust Engineer");
  EXPECT_EQ(first.location, "Remote (US) \xC2\xB7 Full-time");
  EXPECT_TRUE(first.remote);
  EXPECT_EQ(first.description,
            "Acme Corp | Senior Rust Engineer | Remote (US) | Full-time | USD 150k\n"
            "We build storage engines in Rust.");
  EXPECT_EQ(first.employment_type, std::nullopt);
  EXPECT_EQ(first.salary, std::nullopt);
  EXPECT_EQ(first.posted_at, utc("2024-05-01T15:01:10Z"));

  const JobPosting& second = postings[1];
  EXPECT_EQ(second.company, "Globex");
  EXPECT_EQ(second.title, "Rust Developer");
  EXPECT_EQ(second.location, "Berlin");
  EXPECT_FALSE(second.remote);
  EXPECT_EQ(second.posted_at, std::nullopt);
}

TEST_F(SearchServiceTest, HackerNewsWithoutAHiringThreadSendsOneRequest) {
  fake.answer("/api/v1/search_by_date",
              CannedAnswer::json(R"({"hits":[{"objectID":"1","title":"Ask HN: Who is Hiring?"},
                                              {"objectID":"x1","title":"Who is hiring"}]})"));
  EXPECT_TRUE(fetch_postings("hackernews", "rust").empty());
  EXPECT_EQ(fake.requests().size(), 1u);
}

TEST(HackerNewsThread, FirstHitTitledWhoIsHiringWithADigitIdIsTaken) {
  struct Case {
    std::string_view body;
    std::optional<std::string> chosen;
  };
  const Case cases[] = {
      {R"json({"hits":[{"objectID":"1","title":"Ask HN: Who is hiring? (May)"},
                       {"objectID":"2","title":"Ask HN: Who is hiring? (April)"}]})json",
       "1"},
      {R"({"hits":[{"objectID":"1","title":"Ask HN: Who is hiring?"}, {"objectID":"x"}]})", "1"},
      {R"({"hits":[{"objectID":"","title":"Who is hiring"}]})", ""},
      {R"({"hits":[{"objectID":"1","title":null},{"objectID":"2","title":"Who is hiringX"}]})",
       "2"},
      {R"({"hits":[{"objectID":"-1","title":"Who is hiring"}]})", std::nullopt},
      {R"({"hits":[]})", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    auto search = read_hn_search(c.body);
    ASSERT_TRUE(search);
    const hackernews::Hit* hit = find_hiring_thread(*search);
    EXPECT_EQ(hit ? std::optional(hit->objectID) : std::nullopt, c.chosen);
  }
}

hackernews::Item comment(std::string text) {
  hackernews::Item item;
  item.id = 40123;
  item.text = std::move(text);
  return item;
}

TEST(HackerNewsAdapter, FirstLineGivesCompanyTitleAndUpToTwoPlaces) {
  const std::string long_piece(60, 'x');
  const std::string piece_59(59, 'y');
  struct Case {
    std::string text;
    std::optional<std::string> company, title, location;
    bool remote = false;
  };
  const Case cases[] = {
      {"Acme | Engineer", "Acme", "Engineer", "", false},
      {"| Acme | Engineer | Berlin", "Acme", "Engineer", "Berlin", false},
      {"Acme\t Corp |Engineer|\xC2\xA0 Berlin \xC2\xA0| Hamburg | Munich", "Acme Corp", "Engineer",
       "Berlin \xC2\xB7 Hamburg", false},
      {"Acme | Engineer | " + long_piece + " | Berlin", "Acme", "Engineer", "Berlin", false},
      {"Acme | Engineer | " + piece_59, "Acme", "Engineer", piece_59, false},
      {"Acme | Engineer | " + long_piece + " remote", "Acme", "Engineer", "", true},
      {"Acme | Engineer\r\nRemote friendly", "Acme", "Engineer", "", false},
      {"Acme Engineer Berlin", std::nullopt},
      {"Acme | | ", std::nullopt},
      {"", std::nullopt},
      {"<p></p>", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto posting = map_hackernews_comment(comment(c.text), "");
    ASSERT_EQ(posting.has_value(), c.company.has_value());
    if (!posting)
      continue;
    EXPECT_EQ(posting->company, *c.company);
    EXPECT_EQ(posting->title, *c.title);
    EXPECT_EQ(posting->location, *c.location);
    EXPECT_EQ(posting->remote, c.remote);
  }
}

TEST(HackerNewsAdapter, KeywordsMustAllOccurAndThePlaceIsIgnored) {
  const std::string text = "Initech | Big Data Engineering Lead | Munich<p>Spark.";
  struct Case {
    std::string_view search;
    bool kept;
  };
  const Case cases[] = {{"data engineer @ Berlin", true},
                        {"DATA spark", true},
                        {"data scientist", false},
                        {"@ Berlin", true},
                        {"munich lead", true},
                        {"python", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    EXPECT_EQ(map_hackernews_comment(comment(text), c.search).has_value(), c.kept);
  }
}

TEST(HackerNewsAdapter, CommentNeedsAnIdAndAText) {
  hackernews::Item no_id = comment("Acme | Engineer");
  no_id.id.reset();
  EXPECT_FALSE(map_hackernews_comment(std::move(no_id), ""));
  hackernews::Item no_text = comment("");
  no_text.text.reset();
  EXPECT_FALSE(map_hackernews_comment(std::move(no_text), ""));

  hackernews::Item negative = comment("Acme | Engineer");
  negative.id = -7;
  auto posting = map_hackernews_comment(std::move(negative), "");
  EXPECT_EQ(posting->external_id, "-7");
  EXPECT_EQ(posting->url, "https://news.ycombinator.com/item?id=-7");
}

std::string reply_chain(int levels_below_story, bool deepest_has_children) {
  std::string body;
  for (int i = 0; i < levels_below_story; ++i)
    body += R"({"id":1,"children":[)";
  body += deepest_has_children ? R"({"id":2,"children":[]})" : R"({"id":2})";
  for (int i = 0; i < levels_below_story; ++i)
    body += "]}";
  return body;
}

TEST(HackerNewsRecords, ItemTreeIsReadToItsNestingLimit) {
  struct Case {
    std::string body;
    bool reads;
  };
  const Case cases[] = {
      {R"({"id":42})", true},          {R"({"id":-1,"children":[{"id":null}]})", true},
      {R"({"id":"42"})", false},       {R"({"id":4.5})", false},
      {R"({"children":null})", false}, {reply_chain(62, true), true},
      {reply_chain(63, false), true},  {reply_chain(63, true), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 60));
    EXPECT_EQ(read_hn_item(c.body).has_value(), c.reads);
  }
}

}  // namespace
}  // namespace marrowin
