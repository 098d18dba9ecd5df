// Adzuna searches: ads of one country's edition, salaries in its currency.
#include "sources/adzuna.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "sources/tests/search_service_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

// Three ads, each for a different path through the mapping: a complete one, one with just a link,
// a title and an estimated salary, and one whose link is plain http and which is therefore
// dropped. That is why the count of 3 turns into two postings below.
constexpr std::string_view kResults = R"json({
  "__CLASS__": "Adzuna::API::Response::JobSearchResults", "count": 3, "mean": 61000,
  "results": [
    {"__CLASS__": "Adzuna::API::Response::Job", "id": "4711",
     "title": "<strong>Data</strong> Engineer", "description": "Build pipelines &amp; more\u2026",
     "created": "2024-05-01T09:30:00Z",
     "redirect_url": "https://www.adzuna.de/details/4711?utm_medium=api",
     "company": {"__CLASS__": "Adzuna::API::Response::Company", "display_name": "Kraftwerk AG"},
     "location": {"display_name": "Berlin, Remote", "area": ["Deutschland", "Berlin"]},
     "category": {"tag": "it-jobs", "label": "IT-Jobs"},
     "contract_time": "full_time", "contract_type": "permanent",
     "salary_min": 60000, "salary_max": 75000.5, "salary_is_predicted": "0",
     "latitude": 52.5, "longitude": 13.4},
    {"id": "4712", "title": "Data Analyst", "redirect_url": "https://www.adzuna.de/details/4712",
     "salary_min": 50000, "salary_max": 55000, "salary_is_predicted": "1"},
    {"id": "4713", "title": "Data Lead", "redirect_url": "http://www.adzuna.de/details/4713"}
  ]
})json";

TEST_F(SearchServiceTest, AdzunaAdsBecomePostingsInTheCountrysCurrency) {
  // The country before the colon in "de:data @ Berlin" ends up in the path, and the first page is
  // number 1.
  fake.answer("/v1/api/jobs/de/search/1", CannedAnswer::json(std::string(kResults)));

  Postings postings = fetch_postings("adzuna", "de:data @ Berlin", AdzunaSecret{"id", "key"});

  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& first = postings[0];
  EXPECT_EQ(first.source, "adzuna");
  EXPECT_EQ(first.board, "de:data @ Berlin");
  EXPECT_EQ(first.external_id, "4711");
  EXPECT_EQ(first.url, "https://www.adzuna.de/details/4711?utm_medium=api");
  EXPECT_EQ(first.company, "Kraftwerk AG");
  // The title arrives as "<strong>Data</strong> Engineer"; the markup goes and its text stays.
  EXPECT_EQ(first.title, "Data Engineer");
  EXPECT_EQ(first.location, "Berlin, Remote");
  // The ad carries no remote flag; the word "Remote" in its location name is what sets this.
  EXPECT_TRUE(first.remote);
  EXPECT_EQ(first.employment_type, "full time");
  EXPECT_EQ(first.department, "IT-Jobs");
  EXPECT_EQ(first.description, "Build pipelines & more\xE2\x80\xA6");
  EXPECT_EQ(salary_text(first.salary), "60000 75000.5 EUR year");
  EXPECT_EQ(first.posted_at, utc("2024-05-01T09:30:00Z"));

  const JobPosting& second = postings[1];
  EXPECT_EQ(second.external_id, "4712");
  EXPECT_EQ(second.company, "");
  EXPECT_EQ(second.location, "");
  EXPECT_FALSE(second.remote);
  EXPECT_EQ(salary_text(second.salary), "none");  // an estimate, not the employer's figure
  EXPECT_EQ(second.employment_type, std::nullopt);
  EXPECT_EQ(second.department, std::nullopt);
  EXPECT_EQ(second.posted_at, std::nullopt);
}

// The least an ad needs to be kept. Tests that start from it dereference the mapped result without
// a check, so it must go on passing the link and title rules.
adzuna::Ad linked_ad() {
  adzuna::Ad ad;
  ad.redirect_url = "https://www.adzuna.co.uk/jobs/details/1";
  ad.title = "Engineer";
  return ad;
}

TEST(AdzunaAdapter, AdNeedsALinkToTheSiteAndATitle) {
  struct Case {
    std::optional<std::string> url;
    std::optional<std::string> title;
    bool kept;
  };
  const Case cases[] = {
      {"https://www.adzuna.co.uk/jobs/details/1", "Engineer", true},
      {"https://www.adzuna.", "Engineer", true},
      {"https://www.adzuna", "Engineer", false},
      {"http://www.adzuna.de/details/1", "Engineer", false},
      {"https://WWW.adzuna.de/details/1", "Engineer", false},
      {"https://example.com/?https://www.adzuna.de", "Engineer", false},
      {std::nullopt, "Engineer", false},
      {"https://www.adzuna.de/1", std::nullopt, false},
      {"https://www.adzuna.de/1", "", false},
      {"https://www.adzuna.de/1", " \n ", false},
      {"https://www.adzuna.de/1", "<b></b>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.value_or("-") + " " + c.title.value_or("-"));
    adzuna::Ad ad;
    ad.redirect_url = c.url;
    ad.title = c.title;
    EXPECT_EQ(map_adzuna_ad(std::move(ad), "gb:x", "GBP").has_value(), c.kept);
  }
}

// The flag may hold any JSON value, but just the string "1" and the integer 1 hide the salary.
// Near misses such as 1.0, true, " 1" and [1] leave it visible, as does an absent flag. With a
// minimum of 30000 and no maximum, the visible form is "30000 - PLN year", the dash standing for
// the missing bound.
TEST(AdzunaAdapter, OnlyTheTextOneOrTheWholeNumberOneMarksAnEstimate) {
  struct Case {
    std::optional<std::string_view> flag;
    bool has_salary;
  };
  const Case cases[] = {
      {R"("1")", false}, {"1", false},      {R"("0")", true}, {"0", true},     {"1.0", true},
      {"true", true},    {R"(" 1")", true}, {"[1]", true},    {R"({})", true}, {std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag.value_or("none"));
    adzuna::Ad ad = linked_ad();
    ad.salary_min = 30000;
    if (c.flag)
      ad.salary_is_predicted = parse_json(*c.flag).value();
    EXPECT_EQ(salary_text(map_adzuna_ad(std::move(ad), "pl:x", "PLN")->salary),
              c.has_salary ? "30000 - PLN year" : "none");
  }
  // Without either bound there is nothing to show, estimate or not.
  EXPECT_EQ(salary_text(map_adzuna_ad(linked_ad(), "pl:x", "PLN")->salary), "none");
}

// Each underscore turns into one space and runs are not merged, so "a__b" comes out with two
// spaces.
TEST(AdzunaAdapter, ContractTimeLosesItsUnderscores) {
  const std::pair<std::string, std::string> cases[] = {
      {"contract", "contract"}, {"part_time", "part time"}, {"a__b", "a  b"}};
  for (const auto& [sent, expected] : cases) {
    adzuna::Ad ad = linked_ad();
    ad.contract_time = sent;
    EXPECT_EQ(map_adzuna_ad(std::move(ad), "gb:x", "GBP")->employment_type, expected);
  }
}

// Reading checks shapes, and the rules about links and titles come later, in the mapping. So an ad
// with nothing but an id reads, and so does one with a null company, while a null result list, a
// salary bound sent as a string, a category that is not an object or a repeated member fails the
// whole answer. The estimate flag accepts even an array here.
TEST(AdzunaRecords, AnswerReadsByTypeNotByMeaning) {
  struct Case {
    std::string_view body;
    bool reads;
  };
  const Case cases[] = {
      {"{}", true},
      {R"({"results":[], "count": 0})", true},
      {"[[]]", true},
      {R"({"results":null})", false},
      {R"({"results":[{"id":"4001"}]})", true},
      {R"({"results":[{"salary_min":"1"}]})", false},
      {R"({"results":[{"company":null, "location":{"display_name":null, "area":[]}}]})", true},
      {R"({"results":[{"category":"IT"}]})", false},
      {R"({"results":[{"title":"a","title":"b"}]})", false},
      {R"({"results":[{"salary_is_predicted":[1,{}]}]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(read_adzuna_results(c.body).has_value(), c.reads);
  }
}

}  // namespace
}  // namespace marrowin
