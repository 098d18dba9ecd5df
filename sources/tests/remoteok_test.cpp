// Remote OK searches: the whole listing, read element by element and
// filtered here by the saved search's keywords.
#include "sources/remoteok.h"

#include <gtest/gtest.h>

#include "core/json/parse.h"
#include "sources/tests/search_service_fixture.h"

namespace marrowin {
namespace {

using testing::CannedAnswer;

// The elements differ on purpose, so that each is kept or dropped for its own reason. In 1001 the
// epoch and the date name the same instant: 1714557600 is 10:00 UTC that day, and 2400 seconds
// more make 10:40.
constexpr std::string_view kListing = R"json([
  {"last_updated": 1715000000, "legal": "By using this feed you agree to the terms."},
  {"slug": "remote-rust-engineer-acme-1", "id": "1001", "epoch": 1714560000,
   "date": "2024-05-01T10:40:00+00:00", "company": "Acme", "company_logo": "",
   "position": "Rust Engineer", "tags": ["rust", "backend"], "logo": "",
   "description": "<p>Build &amp; run services.</p>", "location": "Worldwide",
   "salary_min": 120000, "salary_max": 0, "apply_url": "https://remoteok.com/l/1001",
   "url": "https://remoteok.com/remote-jobs/remote-rust-engineer-acme-1"},
  {"id": 1002, "position": "Rust Engineer", "salary_min": "120000",
   "url": "https://remoteok.com/remote-jobs/1002"},
  "a stray text", 7, null,
  {"id": 1003, "position": "Go Engineer", "tags": ["golang"],
   "url": "https://remoteok.com/remote-jobs/1003"},
  {"id": 1004, "position": "Ignored", "position": "Backend Engineer", "tags": ["RUST"],
   "company": "Initech", "location": "  ", "salary_min": -5,
   "url": "HTTPS://REMOTEOK.COM/remote-jobs/1004"},
  {"id": 1005, "position": "Rust Engineer", "tags": null,
   "url": "https://remoteok.com/remote-jobs/1005"}
])json";

TEST_F(SearchServiceTest, RemoteOkListingIsReadElementByElementAndFiltered) {
  fake.answer("/api", CannedAnswer::json(std::string(kListing)));

  // Only the part before the "@" filters. The first job is located in "Worldwide" and is still
  // kept for a search that names Europe.
  Postings postings = fetch_postings("remoteok", "rust @ Europe");

  // The notice has no link, 1002 and 1005 do not read, 1003 misses the
  // keyword, and the texts, number and null are no jobs.
  ASSERT_EQ(postings.size(), 2u);
  const JobPosting& first = postings[0];
  EXPECT_EQ(first.source, "remoteok");
  EXPECT_EQ(first.board, "rust @ Europe");
  EXPECT_EQ(first.external_id, "1001");
  EXPECT_EQ(first.url, "https://remoteok.com/remote-jobs/remote-rust-engineer-acme-1");
  EXPECT_EQ(first.company, "Acme");
  EXPECT_EQ(first.title, "Rust Engineer");
  // The separator is a middle dot, written here as its two UTF-8 bytes.
  EXPECT_EQ(first.location, "Remote \xC2\xB7 Worldwide");
  EXPECT_TRUE(first.remote);
  EXPECT_EQ(first.description, "Build & run services.");
  // The zero maximum counts as not given, which leaves the right side of the range empty. The
  // feed's job names neither currency nor period; the mapping supplies both.
  EXPECT_EQ(salary_text(first.salary), "120000 - USD year");
  EXPECT_EQ(first.posted_at, utc("2024-05-01T10:40:00Z"));

  // A repeated key keeps its last value; the link keeps its capitals.
  const JobPosting& second = postings[1];
  // This job matches through its tag "RUST" alone, since its final title does not hold the
  // keyword. Its id was a JSON number and comes out as text.
  EXPECT_EQ(second.external_id, "1004");
  EXPECT_EQ(second.title, "Backend Engineer");
  EXPECT_EQ(second.url, "HTTPS://REMOTEOK.COM/remote-jobs/1004");
  // A location of blanks only is treated as none, so no separator follows, and the negative
  // minimum below gives no pay.
  EXPECT_EQ(second.location, "Remote");
  EXPECT_EQ(second.salary, std::nullopt);
}

// None of the four elements yields a posting: the empty object reads but has no link, and the
// other three do not read as jobs. The search still succeeds, with an empty list.
TEST_F(SearchServiceTest, RemoteOkListingOfOnlyOddElementsIsAnEmptySuccess) {
  fake.answer("/api", CannedAnswer::json(R"([{}, [], "x", {"position": 42}])"));
  EXPECT_TRUE(fetch_postings("remoteok", "rust").empty());
}

// Reading one element at a time is what lets a malformed job drop out alone instead of failing the
// listing.
TEST(RemoteOkRecords, ElementsReadOnTheirOwn) {
  struct Case {
    std::string_view element;
    bool reads;
  };
  // The id may be null or any of several JSON types, but the other fields are strict: a salary in
  // quotes, a null tag list or a single number among the tags refuses the whole element.
  const Case cases[] = {
      {"{}", true},
      {R"({"id": null})", true},
      {R"({"id": true})", true},
      {R"({"salary_min": 70000})", true},
      {R"({"salary_min": "70000"})", false},
      {R"({"tags": null})", false},
      {R"({"tags": ["a", 5]})", false},
      {R"({"position": 42})", false},
      {R"("x")", false},
      {"12", false},
      {"null", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // Every element here is well-formed JSON, so value() holds and a refusal can only come from
    // the record reader.
    EXPECT_EQ(read_remoteok_job_value(parse_json(c.element).value()).has_value(), c.reads);
  }
  // Null and missing differ by field: a null id reads as no id, and missing tags read as an empty
  // list although null tags are refused.
  auto job = read_remoteok_job_value(parse_json(R"({"id": null, "salary_min": 70000})").value());
  EXPECT_EQ(job->id, std::nullopt);
  EXPECT_EQ(job->salary_min, 70000.0);
  EXPECT_TRUE(job->tags.empty());
}

// Supplies the link and title that a job needs to be kept, so a test can vary one other field and
// blame the result on it.
remoteok::Job job_titled(std::string position) {
  remoteok::Job job;
  job.url = "https://remoteok.com/remote-jobs/1";
  job.position = std::move(position);
  return job;
}

TEST(RemoteOkAdapter, KeywordsAreSoughtInTitleTagsAndDescription) {
  struct Case {
    std::string_view search;
    bool kept;
  };
  // The company and location hold words that no searched field has, so "rustic" and "berlin" prove
  // that those two are not searched.
  remoteok::Job job = job_titled("Platform Engineer");
  job.tags = {"kubernetes", "aws"};
  job.description = "<p>Our <b>DevOps</b> team</p>";
  job.company = "Rustic Inc";
  job.location = "Berlin";
  // Keywords match without regard to case, inside longer words ("dev" in "DevOps"), and may be
  // spread over fields: "aws" is a tag while "devops" and "team" stand in the description. With
  // nothing before the "@" there is no keyword to miss, so the job is kept.
  const Case cases[] = {
      {"engineer", true},
      {"dev", true},
      {"KUBERNETES platform", true},
      {"sales @ berlin", false},
      {"rustic", false},
      {"berlin", false},
      {"@ anywhere", true},
      {"aws devops team", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    // The job is not moved here, unlike in the tests below, because the next round of the loop
    // maps it again.
    auto posting = map_remoteok_job(job, c.search);
    EXPECT_EQ(posting.has_value(), c.kept);
    if (posting) {
      // The board is the search text as given, including the part after the "@".
      EXPECT_EQ(posting->board, c.search);
    }
  }
}

TEST(RemoteOkAdapter, JobNeedsALinkToTheSiteAndATitle) {
  struct Case {
    std::optional<std::string> url;
    std::optional<std::string> position;
    bool kept;
  };
  const Case cases[] = {
      {"https://remoteok.com/remote-jobs/1", "Dev", true},
      {"https://RemoteOK.com/x", "Dev", true},
      {"http://remoteok.com/remote-jobs/1", "Dev", false},
      {"https://remoteok.co/x", "Dev", false},
      {"https://remoteok.com", "Dev", false},
      {std::nullopt, "Dev", false},
      {"https://remoteok.com/remote-jobs/1", std::nullopt, false},
      {"https://remoteok.com/remote-jobs/1", "", false},
      {"https://remoteok.com/remote-jobs/1", " \t ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.value_or("-") + " " + c.position.value_or("-"));
    remoteok::Job job;
    job.url = c.url;
    job.position = c.position;
    // The empty search has no keywords, so a dropped job can only be due to its link or title.
    EXPECT_EQ(map_remoteok_job(std::move(job), "").has_value(), c.kept);
  }
}

TEST(RemoteOkAdapter, IdSalaryAndLocationFollowTheListingsHabits) {
  struct IdCase {
    std::string_view json;
    std::optional<std::string> external_id;
  };
  // Whatever scalar the id is, its text becomes the external id. An empty text stays an empty id
  // and is not turned into a missing one.
  const IdCase ids[] = {{R"("123")", "123"}, {"123", "123"}, {"true", "true"}, {R"("")", ""}};
  for (const IdCase& c : ids) {
    remoteok::Job job = job_titled("Dev");
    job.id = parse_json(c.json).value();
    EXPECT_EQ(map_remoteok_job(std::move(job), "")->external_id, c.external_id) << c.json;
  }

  struct SalaryCase {
    std::optional<double> min, max;
    std::string_view salary;
  };
  // A bound of zero or less counts as not given. When both fall away there is no pay at all,
  // rather than an empty range.
  const SalaryCase salaries[] = {{0, 90000, "- 90000 USD year"},
                                 {55000.5, std::nullopt, "55000.5 - USD year"},
                                 {std::nullopt, std::nullopt, "none"},
                                 {0, 0, "none"},
                                 {-1, -2, "none"}};
  for (const SalaryCase& c : salaries) {
    remoteok::Job job = job_titled("Dev");
    job.salary_min = c.min;
    job.salary_max = c.max;
    EXPECT_EQ(salary_text(map_remoteok_job(std::move(job), "")->salary), c.salary);
  }

  // With only a link and a title, the job still maps: the company becomes empty text, while the id
  // stays unset.
  remoteok::Job bare = job_titled("Dev");
  auto posting = map_remoteok_job(std::move(bare), "");
  EXPECT_EQ(posting->location, "Remote");
  EXPECT_EQ(posting->company, "");
  EXPECT_EQ(posting->external_id, std::nullopt);
}

}  // namespace
}  // namespace marrowin
