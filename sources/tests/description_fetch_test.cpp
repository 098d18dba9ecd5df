// Fetching the description of a stored SmartRecruiters or Workday job from
// its posting's detail, through the fake provider.
#include "sources/description_fetch.h"

#include <gtest/gtest.h>

#include <string>

#include "sources/tests/board_fetch_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

using DescriptionFetchTest = BoardFetchTest;

constexpr std::string_view kSmartRecruitersJob =
    "https://jobs.smartrecruiters.com/acme/744000-backend-engineer";
constexpr std::string_view kWorkdayJob =
    "https://acme.wd5.myworkdayjobs.com/Careers/job/Berlin/Engineer_R1";
constexpr std::string_view kWorkdayDetailPath = "/wday/cxs/acme/Careers/job/Berlin/Engineer_R1";

TEST_F(DescriptionFetchTest, SmartRecruitersSectionsJoinInTheirOwnOrder) {
  const struct {
    std::string name;
    std::string detail;
    std::optional<std::string> text;
  } cases[] = {
      {"four sections out of order",
       R"({"jobAd": {"sections": {
           "additionalInformation": {"title": "More", "text": "<p>Visa help</p>"},
           "qualifications": {"text": "<ul><li>C++</li></ul>"},
           "jobDescription": {"text": "<p>Build&nbsp;things</p>"},
           "companyDescription": {"text": "<p>We are Acme.</p>"}}}})",
       "We are Acme.\n\nBuild things\n\n• C++\n\nVisa help"},
      {"empty, missing and non-text sections leave no gap",
       R"({"jobAd": {"sections": {"companyDescription": {"text": "<p> </p>"},
           "jobDescription": {"title": "no text"}, "qualifications": {"text": 42},
           "additionalInformation": {"text": "Plain"}}}})",
       "Plain"},
      {"no section has text", R"({"jobAd": {"sections": {"jobDescription": {"text": ""}}}})",
       std::nullopt},
      {"sections as an array", R"({"jobAd": {"sections": [{"text": "x"}]}})", std::nullopt},
      {"a section that is a string", R"({"jobAd": {"sections": {"jobDescription": "x"}}})",
       std::nullopt},
      {"no sections", R"({"jobAd": {}})", std::nullopt},
      {"a null job ad", R"({"jobAd": null})", std::nullopt},
      {"no job ad", "{}", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.answer("/v1/companies/acme/postings/744000", CannedAnswer::json(c.detail));

    auto text = fetch_description(*client, "smartrecruiters", "acme", kSmartRecruitersJob);

    ASSERT_TRUE(text) << source_error_message(text.error());
    EXPECT_EQ(*text, c.text);
    const auto sent = fake.requests().back();
    EXPECT_EQ(sent.host, "api.smartrecruiters.com");
    EXPECT_EQ(sent.target, "/v1/companies/acme/postings/744000");
    EXPECT_EQ(sent.header("Accept"), "application/json");
  }
}

TEST_F(DescriptionFetchTest, SmartRecruitersPostingIdComesFromTheLastPathPart) {
  fake.answer("/v1/companies/acme/postings/744000",
              CannedAnswer::json(R"({"jobAd": {"sections": {"jobDescription": {"text": "Hi"}}}})"));
  fake.answer("/v1/companies/acme/postings/abc123",
              CannedAnswer::json(R"({"jobAd": {"sections": {"jobDescription": {"text": "Yo"}}}})"));
  const struct {
    std::string url;
    std::optional<std::string> text;
  } cases[] = {
      {std::string(kSmartRecruitersJob), "Hi"},
      {"https://jobs.smartrecruiters.com/acme/abc123", "Yo"},
      {"744000-backend", "Hi"},  // no "/": the whole address is the last part
      {std::string(kSmartRecruitersJob) + "/", std::nullopt},
      {"https://jobs.smartrecruiters.com/acme/744_000-x", std::nullopt},
      {"https://jobs.smartrecruiters.com/acme/74400é-x", std::nullopt},
      {"https://jobs.smartrecruiters.com/acme/-x", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const std::size_t sent_before = fake.requests().size();

    auto text = fetch_description(*client, "smartrecruiters", "acme", c.url);

    ASSERT_TRUE(text) << source_error_message(text.error());
    EXPECT_EQ(*text, c.text);
    EXPECT_EQ(fake.requests().size(), sent_before + (c.text ? 1 : 0));
  }
}

TEST_F(DescriptionFetchTest, WorkdayTimeTypeStandsBeforeTheDescription) {
  const struct {
    std::string name;
    std::string detail;
    std::optional<std::string> text;
  } cases[] = {
      {"both",
       R"({"jobPostingInfo": {"jobDescription": "<p>Build <b>things</b></p>", "timeType": "Full time"}})",
       "Full time\n\nBuild things"},
      {"a description alone", R"({"jobPostingInfo": {"jobDescription": "<p>Build</p>"}})", "Build"},
      {"a time type alone, untrimmed", R"({"jobPostingInfo": {"timeType": "Part time"}})",
       "Part time\n\n"},
      {"an empty time type", R"({"jobPostingInfo": {"timeType": "", "jobDescription": "x"}})", "x"},
      {"a white-space description", R"({"jobPostingInfo": {"jobDescription": "<p>&nbsp;</p>"}})",
       std::nullopt},
      {"neither", R"({"jobPostingInfo": {}})", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake.answer(std::string(kWorkdayDetailPath), CannedAnswer::json(c.detail));

    auto text = fetch_description(*client, "workday", "acme.wd5.Careers", kWorkdayJob);

    ASSERT_TRUE(text) << source_error_message(text.error());
    EXPECT_EQ(*text, c.text);
    const auto sent = fake.requests().back();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.host, "acme.wd5.myworkdayjobs.com");
    EXPECT_EQ(sent.target, kWorkdayDetailPath);
  }
}

TEST_F(DescriptionFetchTest, NothingIsSentForAJobOutsideItsBoardOrAnotherSource) {
  const struct {
    std::string source;
    std::string board;
    std::string url;
  } cases[] = {
      {"workday", "acme.wd5.Careers", "https://acme.wd5.myworkdayjobs.com/Other/job/X_R1"},
      {"workday", "acme.wd5.Careers", "https://acme.wd5.myworkdayjobs.com/careers/job/X_R1"},
      {"workday", "acme.wd5.Careers", "https://acme.wd5.myworkdayjobs.com/Careers/jobs/X"},
      {"workday", "acme.wd5.Careers", "https://evil.example/Careers/job/X_R1"},
      {"greenhouse", "acme", std::string(kSmartRecruitersJob)},
      {"SmartRecruiters", "acme", std::string(kSmartRecruitersJob)},
      {"manual", "", ""},
  };
  for (const auto& c : cases) {
    auto text = fetch_description(*client, c.source, c.board, c.url);
    ASSERT_TRUE(text) << c.url;
    EXPECT_EQ(*text, std::nullopt) << c.url;
  }
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(DescriptionFetchTest, FailuresAreTheSourcesErrors) {
  fake.answer(std::string(kWorkdayDetailPath), CannedAnswer::json(R"({"jobPosting": {}})"));
  fake.answer("/v1/companies/acme/postings/744000", CannedAnswer::status_only(404));
  const struct {
    std::string source;
    std::string board;
    std::string url;
    std::string message;
  } cases[] = {
      {"smartrecruiters", "ac me", std::string(kSmartRecruitersJob), "invalid board slug ac me"},
      {"workday", "acme.wd5", std::string(kWorkdayJob), "invalid board slug acme.wd5"},
      {"workday", "acme.wd5.Careers", std::string(kWorkdayJob), "error decoding response body"},
  };
  for (const auto& c : cases) {
    auto text = fetch_description(*client, c.source, c.board, c.url);
    ASSERT_FALSE(text) << c.message;
    EXPECT_EQ(source_error_message(text.error()), c.message);
  }
  auto missing = fetch_description(*client, "smartrecruiters", "acme", kSmartRecruitersJob);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, SourceErrorKind::Http);
  EXPECT_EQ(missing.error().status, 404);
}

}  // namespace
}  // namespace marrowin
