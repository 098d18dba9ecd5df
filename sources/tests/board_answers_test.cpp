// What fails a company board before any posting is mapped: a board text
// its provider refuses, and an answer that does not read as the provider's
// records, hostile ones included. A failed board yields no posting at all.
#include <gtest/gtest.h>

#include <string>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using BoardAnswersTest = BoardFetchTest;

// Well-formed JSON at any depth above zero: a depth of 3 gives "[[[]]]".
std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// A provider, the board text a user would give for it, and the request path on which the fake
// provider must answer.
struct Board {
  std::string provider;
  std::string board;
  std::string path;
};

const Board kLever{"lever", "acme", "/v0/postings/acme"};
const Board kAshby{"ashby", "acme", "/posting-api/job-board/acme"};
// The board text has three parts, and the path uses the first and the last; "wd5" does not appear
// in it.
const Board kWorkday{"workday", "acme.wd5.Careers", "/wday/cxs/acme/Careers/jobs"};
const Board kSmartRecruiters{"smartrecruiters", "acme", "/v1/companies/acme/postings"};
const Board kWorkable{"workable", "acme", "/api/v1/widget/accounts/acme"};
// The path does not contain the board name, which goes into the host instead. That is why a dot in
// it is refused further down.
const Board kRecruitee{"recruitee", "acme", "/api/offers/"};

// 300 postings whose 200th has a number for its title.
std::string one_bad_posting_in_300() {
  std::string body = "[";
  for (int i = 0; i < 300; ++i) {
    if (i > 0)
      body += ",";
    // Index 199 is the 200th posting. The others leave the title out, which is allowed, so the
    // number in this one is the sole reason for the answer to fail.
    body += i == 199 ? R"({"id":"x","hostedUrl":"h","text":5})" : R"({"id":"x","hostedUrl":"h"})";
  }
  return body + "]";
}

TEST_F(BoardAnswersTest, AnswersThatDoNotReadFailTheWholeBoard) {
  const struct {
    Board board;
    std::string body;
  } cases[] = {
      {kLever, R"({"postings": []})"},
      {kLever, R"([{"id": 42, "hostedUrl": "h"}])"},
      {kLever, R"([{"hostedUrl": "h"}])"},
      {kLever, R"([{"id": "a", "categories": null}])"},
      {kLever, R"([{"id": "a", "createdAt": 1.0}])"},
      {kLever, R"([{"id": "a", "createdAt": 1e3}])"},
      {kLever, R"([{"id": "a", "createdAt": "1714557600000"}])"},
      {kLever, R"([{"id": "a", "categories": {"allLocations": ["Berlin", null]}}])"},
      {kLever, R"([{"id": "a", "hostedUrl": "h", "hostedUrl": "h"}])"},
      {kLever, R"([{"id": "a", "lists": [null]}])"},
      {kLever, one_bad_posting_in_300()},
      {kLever, "[\"\xff\"]"},
      {kLever, "[{\"id\": \"\xc3\"}]"},
      {kLever, "[] x"},
      {kLever, "[][]"},
      {kLever, ""},
      {kLever, std::string(100000, '[')},
      {kAshby, R"({"jobs": null})"},
      {kAshby, R"({"jobs": [{"isRemote": "true"}]})"},
      {kAshby, R"({"jobs": [{"compensation": {"summaryComponents": [{"minValue": "1"}]}}]})"},
      {kAshby, R"({"jobs": [{"id": "a", "id": "a"}]})"},
      {kAshby, R"({"jobs": [{"id": 7}]})"},
      {kWorkday, R"({"total": -1})"},
      {kWorkday, R"({"total": 2.5})"},
      {kWorkday, R"({"total": null})"},
      {kWorkday, R"({"jobPostings": null})"},
      {kWorkday, R"({"jobPostings": [{"bulletFields": null}]})"},
      {kWorkday, R"({"jobPostings": [{"title": 5}]})"},
      {kSmartRecruiters, R"({"totalFound": "250"})"},
      {kSmartRecruiters, R"({"totalFound": 250.0})"},
      {kSmartRecruiters, R"({"content": null})"},
      {kSmartRecruiters, R"({"content": [{"company": "acme"}]})"},
      {kSmartRecruiters, R"({"content": [{"id": 7}]})"},
      {kSmartRecruiters, R"({"content": [{"name": "a", "name": "b"}]})"},
      {kWorkable, R"({"jobs": null})"},
      {kWorkable, R"({"jobs": [{"telecommuting": null}]})"},
      {kWorkable, R"({"jobs": [{"city": 5}]})"},
      {kWorkable, R"({"jobs": [], "jobs": []})"},
      {kRecruitee, R"({"offers": null})"},
      {kRecruitee, R"({"offers": [{"remote": null}]})"},
      {kRecruitee, R"({"offers": [{"id": "123"}]})"},
      {kRecruitee, R"({"offers": [{"id": 1.0}]})"},
      {kRecruitee, R"({"offers": [{"id": 9223372036854775808}]})"},
      // Held whole as any value, yet deeper than a reading may nest.
      {kRecruitee, R"({"offers": [{"salary": {"min": )" + nested_arrays(130) + "}}]}"},
  };
  for (const auto& c : cases) {
    // The body is cut to 80 characters, since one case alone is 100000 brackets long.
    SCOPED_TRACE(c.board.provider + ": " + c.body.substr(0, 80));
    // Many cases share a path, so each round sets its own answer before fetching.
    fake.answer(c.board.path, CannedAnswer::json(c.body));

    auto postings = fetch(c.board.provider, c.board.board);

    // Must stop the test on failure, because error() below may be asked for just when there is no
    // value.
    ASSERT_FALSE(postings);
    EXPECT_EQ(postings.error().kind, SourceErrorKind::Request);
    // The same message for each case: it does not say which member or position was at fault.
    EXPECT_EQ(source_error_message(postings.error()), "error decoding response body");
  }
}

// Counterpart to the nesting case above. An unknown member is skipped, so 200000 levels do no harm
// there, while the Recruitee salary is kept as a value and fails at 130 levels inside it.
TEST_F(BoardAnswersTest, HostileButWellFormedAnswersRead) {
  // Skipped values may nest without limit and are skipped without
  // recursion; a huge text is read whole.
  const std::string deep_unknown =
      R"({"unknown": )" + nested_arrays(200000) +
      R"(, "offers": [{"title": "Deep", "careers_url": "https://d"}]})";
  fake.answer(kRecruitee.path, CannedAnswer::json(deep_unknown));
  // 8 << 20 is 8388608 characters, 8 MiB for a single title.
  const std::string huge_title(8 << 20, 'x');
  fake.answer(kLever.path, CannedAnswer::json(R"([{"id": "a", "hostedUrl": "h", "text": ")" +
                                              huge_title + "\"}]"));

  const Postings deep = fetched("recruitee", "acme");
  const Postings huge = fetched("lever", "acme");

  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep[0].title, "Deep");
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_EQ(huge[0].title.size(), huge_title.size());
}

// Keeps "nothing to show" apart from "failed": an unlisted job and a job without an address are
// both skipped, and an answer without a job list reads as an empty one. Either way the fetch
// succeeds with no postings.
TEST_F(BoardAnswersTest, AnAnswerWhoseRecordsAllMapToNothingIsAnEmptyBoard) {
  fake.answer(kAshby.path,
              CannedAnswer::json(R"({"jobs": [{"isListed": false, "jobUrl": "u"}, {}]})"));
  fake.answer(kWorkable.path, CannedAnswer::json("{}"));

  EXPECT_TRUE(fetched("ashby", "acme").empty());
  EXPECT_TRUE(fetched("workable", "acme").empty());
}

// Provider names are matched with case, so "Lever" is unknown. A known provider then checks the
// board text by its own rule: Workday wants three parts with a lower-case "wd5", and the last
// three providers refuse a dot. The messages repeat the refused text unchanged, which leaves a
// trailing space when it is empty.
TEST_F(BoardAnswersTest, RefusedBoardTextsSendNothing) {
  const struct {
    std::string provider;
    std::string board;
    std::string message;
  } cases[] = {
      {"Lever", "acme", "unknown provider Lever"},
      {"", "acme", "unknown provider "},
      {"lever", "bad slug", "invalid board slug bad slug"},
      {"ashby", "a..b", "invalid board slug a..b"},
      {"smartrecruiters", "", "invalid board slug "},
      {"workable", "x/y", "invalid board slug x/y"},
      {"workday", "acme.wd5", "invalid board slug acme.wd5"},
      {"workday", "acme.WD5.Careers", "invalid board slug acme.WD5.Careers"},
      // A dot would name another host under the company domain.
      {"recruitee", "ac.me", "invalid board slug ac.me"},
      {"personio", "acme.de", "invalid board slug acme.de"},
      {"teamtailor", "a.b", "invalid board slug a.b"},
  };
  for (const auto& c : cases) {
    auto postings = fetch(c.provider, c.board);
    ASSERT_FALSE(postings) << c.message;
    EXPECT_EQ(source_error_message(postings.error()), c.message);
  }
  // Checked once after the loop, it covers all the cases: the refusal comes before a request is
  // made.
  EXPECT_TRUE(fake.requests().empty());
}

}  // namespace
}  // namespace marrowin
