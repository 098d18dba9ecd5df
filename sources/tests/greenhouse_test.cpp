// A Greenhouse board fetched end to end through the real client and the
// board fetch, served by the loopback fake: the request sent, the answer
// read, every job mapped or skipped; then answers that must fail the board.
#include "sources/greenhouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/board_fetch.h"
#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

// Shaped like a real board answer: keys the records do not list (at every
// level), descriptions entity-escaped as a whole and as plain HTML, and jobs
// that must be skipped between jobs that must be kept.
constexpr std::string_view kBoardAnswer = R"json({
  "jobs": [
    {
      "absolute_url": "https://boards.greenhouse.io/acme/jobs/4001?gh_jid=4001",
      "data_compliance": [{"type": "gdpr", "requires_consent": false, "retention_period": null}],
      "internal_job_id": 3001,
      "location": {"name": "Remote - US", "id": 77},
      "metadata": [{"id": 1, "name": "Level", "value": {"nested": [[[]]]}}],
      "id": 4001,
      "updated_at": "2024-06-01T09:00:00-04:00",
      "requisition_id": "R-1",
      "title": "Senior Backend Engineer",
      "company_name": "Acme (ignored: the board row names the company)",
      "first_published": "2024-05-01T10:00:00-04:00",
      "content": "&lt;p&gt;Build &lt;strong&gt;APIs&lt;/strong&gt; &amp;amp; services.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;Go&lt;/li&gt;&lt;li&gt;SQL&lt;/li&gt;&lt;/ul&gt;",
      "departments": [
        {"id": 1, "name": null, "child_ids": [], "parent_id": null},
        {"id": 2, "name": "Engineering", "child_ids": [3]},
        {"id": 4, "name": "Sales"}
      ],
      "offices": [{"id": 9, "name": "HQ", "location": "Boston"}]
},
    {"id": 4002, "title": "Internal transfer", "absolute_url": ""},
    {"id": 4003, "title": "No public page", "absolute_url": null},
    {"id": 4004, "title": "Draft"},
    {
      "id": "4005",
      "absolute_url": "https://job-boards.greenhouse.io/acme/jobs/4005",
      "location": {"name": "Berlin"},
      "updated_at": "2024-04-02T08:30:00Z",
      "content": "<p>Caf\u00e9 team&nbsp;&mdash; <em>hybrid</em></p>",
      "departments": []
    },
    {
      "id": 4006,
      "title": "Data Analyst",
      "absolute_url": " ",
      "location": null,
      "first_published": "soon",
      "updated_at": "2024-04-02T08:30:00Z",
      "departments": [{"name": ""}, {"name": "Data"}]
    },
    {
      "id": null,
      "title": "Support Engineer",
      "absolute_url": "https://boards.greenhouse.io/acme/jobs/4007",
      "location": {},
      "first_published": null,
      "updated_at": "2024-03-15T12:00:00"
    }
  ],
  "meta": {
  "total" : 7
}
})json";

JobPosting greenhouse_posting(std::string id, std::string url) {
  JobPosting posting;
  posting.source = "greenhouse";
  posting.board = "acme";
  posting.external_id = std::move(id);
  posting.url = std::move(url);
  posting.company = "Acme Inc.";
  return posting;
}

std::vector<JobPosting> expected_board_postings() {
  std::vector<JobPosting> expected;

  JobPosting backend =
      greenhouse_posting("4001", "https://boards.greenhouse.io/acme/jobs/4001?gh_jid=4001");
  backend.title = "Senior Backend Engineer";
  backend.location = "Remote - US";
  backend.remote = true;
  backend.department = "Engineering";  // the first department that has a name
  backend.description = "Build APIs & services.\n\n• Go\n• SQL";
  backend.posted_at = utc("2024-05-01T14:00:00Z");  // first_published, not updated_at
  expected.push_back(backend);

  // A string id, no title, and no first_published: updated_at is used.
  JobPosting untitled =
      greenhouse_posting("4005", "https://job-boards.greenhouse.io/acme/jobs/4005");
  untitled.location = "Berlin";
  untitled.description = "Café team — hybrid";
  untitled.posted_at = utc("2024-04-02T08:30:00Z");
  expected.push_back(untitled);

  // A first_published that does not parse leaves no time: updated_at is not
  // tried. An empty department name is still a name.
  JobPosting analyst = greenhouse_posting("4006", " ");
  analyst.title = "Data Analyst";
  analyst.department = "";
  expected.push_back(analyst);

  // A null id is written as its JSON text; a null first_published counts as
  // absent.
  JobPosting support = greenhouse_posting("null", "https://boards.greenhouse.io/acme/jobs/4007");
  support.title = "Support Engineer";
  support.posted_at = utc("2024-03-15T12:00:00Z");
  expected.push_back(support);

  return expected;
}

class GreenhouseFetchTest : public BoardFetchTest {
 protected:
  SourceResult<Postings> fetch(std::string_view slug) {
    return BoardFetchTest::fetch("greenhouse", slug, "Acme Inc.");
  }
};

TEST_F(GreenhouseFetchTest, FetchesTheBoardAndMapsEveryJobWithAPublicPage) {
  fake.answer("/v1/boards/acme/jobs", CannedAnswer::json(std::string(kBoardAnswer)));

  auto postings = fetch("acme");

  ASSERT_TRUE(postings) << source_error_message(postings.error());
  auto requests = fake.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].host, "boards-api.greenhouse.io");
  EXPECT_EQ(requests[0].target, "/v1/boards/acme/jobs?content=true");
  EXPECT_EQ(requests[0].header("Accept"), "application/json");

  expect_postings(*postings, expected_board_postings());
}

TEST_F(GreenhouseFetchTest, AnswersWithoutUsableJobsAreEmptySuccesses) {
  const std::string_view answers[] = {
      "{}",
      R"({"jobs": []})",
      R"({"jobs": [{"id": 1, "absolute_url": ""}, {"id": 2, "title": "x"}]})",
  };
  for (std::string_view answer : answers) {
    fake.answer("/v1/boards/acme/jobs", CannedAnswer::json(std::string(answer)));
    auto postings = fetch("acme");
    ASSERT_TRUE(postings) << answer << ": " << source_error_message(postings.error());
    EXPECT_TRUE(postings->empty()) << answer;
  }
}

std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Every one of these fails the whole board with the decoding error, whatever
// the rest of the answer holds; none may crash or yield part of a board.
TEST_F(GreenhouseFetchTest, AnAnswerThatDoesNotReadAsABoardFailsTheBoard) {
  const std::string good_job = R"({"id": 1, "absolute_url": "https://x.example/1"})";
  const std::string cases[] = {
      "",
      "null",
      "true",
      R"("jobs")",
      R"([null])",  // the board given as the array of its values
      R"({"jobs": null})",
      R"({"jobs": {}})",
      R"({"jobs": [null]})",
      R"({"jobs": [{}]})",                               // no id
      R"({"jobs": [{"id": 1, "title": 42}]})",           // wrong type
      R"({"jobs": [{"id": 1, "location": "Berlin"}]})",  // text for a record
      R"({"jobs": [{"id": 1, "departments": null}]})",
      R"({"jobs": [{"id": 1, "departments": [{"name": 7}]}]})",
      R"({"jobs": [{"id": 1, "content": "a", "content": "a"}]})",  // duplicate key
      R"({"jobs": [{"id": 1, "title": null, "title": "x"}]})",
      R"({"jobs": []} {"jobs": []})",                        // trailing value
      R"({"jobs": [{"id": 1, "title": "\ud800"}]})",         // lone surrogate
      "{\"jobs\": [{\"id\": 1, \"title\": \"\xff\xfe\"}]}",  // not UTF-8
      R"({"jobs": [{"id": 1, "title": "unterminated}]})",
      // A good job first, then a bad one: nothing of the board survives.
      R"({"jobs": [)" + good_job + R"(, {"id": 2, "absolute_url": false}]})",
      // The id holds any value, but only 127 containers deep in all.
      R"({"jobs": [{"id": )" + nested_arrays(130) + "}]}",
      // Hostile nesting in a skipped key, far too deep to recurse through,
      // with an unclosed end.
      R"({"jobs": [], "x": )" + std::string(100000, '['),
      // Well-formed, but larger than any answer the client accepts.
      R"({"jobs": [{"id": 1, "content": ")" + std::string(kMaxBodyBytes, 'x') + R"("}]})",
  };
  for (const std::string& body : cases) {
    fake.answer("/v1/boards/acme/jobs", CannedAnswer::json(body));
    auto postings = fetch("acme");
    ASSERT_FALSE(postings) << body.substr(0, 80);
    EXPECT_EQ(source_error_message(postings.error()), "error decoding response body")
        << body.substr(0, 80);
  }
}

TEST_F(GreenhouseFetchTest, DeepSkippedValuesAndHugeTextsStillRead) {
  const std::string huge(4 << 20, 'x');
  const std::string body =
      R"({"meta": )" + nested_arrays(5000) + R"(, "jobs": [{"id": 9, "title": ")" + huge +
      R"(", "absolute_url": "https://x.example/9", "extra": )" + nested_arrays(5000) + "}]}";
  fake.answer("/v1/boards/acme/jobs", CannedAnswer::json(body));

  auto postings = fetch("acme");

  ASSERT_TRUE(postings) << source_error_message(postings.error());
  ASSERT_EQ(postings->size(), 1u);
  EXPECT_EQ((*postings)[0].title.size(), huge.size());
}

TEST_F(GreenhouseFetchTest, AnInvalidSlugIsRefusedBeforeAnyRequest) {
  for (std::string_view slug : {"", "acme corp", "../admin", "acme?x=1"}) {
    auto postings = fetch(slug);
    ASSERT_FALSE(postings) << slug;
    EXPECT_EQ(postings.error(), SourceError::invalid_board(std::string(slug)));
  }
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(GreenhouseFetchTest, AnErrorStatusFailsTheBoard) {
  fake.answer("/v1/boards/acme/jobs", CannedAnswer::status_only(404));
  auto postings = fetch("acme");
  ASSERT_FALSE(postings);
  EXPECT_EQ(postings.error().kind, SourceErrorKind::Http);
  EXPECT_EQ(postings.error().status, 404);
}

}  // namespace
}  // namespace marrowin
