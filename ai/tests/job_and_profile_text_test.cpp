/*
 * Checks the plain text and JSON forms in which jobs and profiles are put into prompts.
 * posting_text is compared whole for a full and a bare job, and through middle_lines for the lines
 * that vary with location, employment type and salary. profile_json is held to the golden
 * evaluation prompt and to a literal for the empty profile, and indent_json_text is tested on its
 * own with awkward strings.
 */
#include "ai/prompts/job_and_profile_text.h"

#include <gtest/gtest.h>

#include "ai/prompts/indented_json.h"
#include "ai/tests/prompt_fixtures.h"

namespace marrowin {
namespace {

// The labelled lines between "Location: " and "Posted: ", for one job.
std::string middle_lines(const JobRecord& job) {
  // The first "Location: " is taken, so a title or company containing that text would be matched
  // instead; the jobs passed in leave both unset. If the label were missing, substr would throw
  // std::out_of_range.
  const std::string text = posting_text(job);
  const auto from = text.find("Location: ");
  // The second find gives an offset into the whole text, so from is subtracted to turn it into a
  // length. The newline before "Posted: " is left out.
  return text.substr(from, text.find("\nPosted: ") - from);
}

TEST(PostingTextTest, RepresentativeJobGivesItsLabelledLinesAndDescription) {
  EXPECT_EQ(posting_text(sample_job()),
            "Title: Data Engineer\n"
            "Company: Acme Analytics\n"
            "Location: London (remote)\n"
            "Employment type: Full-time\n"
            "Salary: 70000-90000 GBP per year\n"
            "Posted: 2024-03-02\n"
            "\n"
            "We are hiring.\n\nRequirements:\n- Python\n- SQL");
}

TEST(PostingTextTest, JobWithoutOptionalPartsSaysSo) {
  JobRecord job;
  job.title = "T";
  job.company = "C";
  // A salary with nothing set reads "not stated" instead of a bare dash. The blank line before the
  // description stays even when the description is empty, hence the two newlines at the end.
  EXPECT_EQ(posting_text(job),
            "Title: T\nCompany: C\nLocation: \nEmployment type: not stated\n"
            "Salary: not stated\nPosted: unknown\n\n");
}

TEST(PostingTextTest, LocationTypeAndSalaryLines) {
  // An empty employment type prints as empty; only nullopt reads "not stated". A missing salary
  // bound leaves its side of the dash blank, a missing currency leaves two spaces, and a missing
  // period prints "?". Numbers avoid exponents: 1e16 is written with all its digits and 1.5e-7 as
  // 0.00000015.
  const struct {
    std::string location;
    bool remote;
    std::optional<std::string> employment_type;
    Salary salary;
    std::string_view lines;
  } cases[] = {
      {"Berlin",
       false,
       "",
       {.min = 1, .max = 2},
       "Location: Berlin\nEmployment type: \nSalary: 1-2  per ?"},
      {"",
       true,
       std::nullopt,
       {.min = 42.5, .max = 60.25, .currency = "USD", .period = "hour"},
       "Location:  (remote)\nEmployment type: not stated\nSalary: 42.5-60.25 USD per hour"},
      {"Paris",
       true,
       "Contract",
       {.max = 80000, .currency = "EUR"},
       "Location: Paris (remote)\nEmployment type: Contract\nSalary: -80000 EUR per ?"},
      {"Oslo",
       false,
       "Part-time",
       {.min = 1e16, .period = "year"},
       "Location: Oslo\nEmployment type: Part-time\nSalary: 10000000000000000-  per year"},
      {"Rome",
       false,
       "Full-time",
       {.min = 0.1, .max = 1.5e-7, .currency = "EUR", .period = "day"},
       "Location: Rome\nEmployment type: Full-time\nSalary: 0.1-0.00000015 EUR per day"},
  };
  for (const auto& c : cases) {
    JobRecord job;
    job.location = c.location;
    job.remote = c.remote;
    job.employment_type = c.employment_type;
    job.salary = c.salary;
    EXPECT_EQ(middle_lines(job), c.lines);
  }
}

TEST(ProfileJsonTest, RepresentativeProfileKeepsFieldOrderAndEscapes) {
  const std::string user = read_golden("evaluation_user.txt");
  // The JSON starts after the first line of the golden prompt, and the newline before the closing
  // tag is not part of it.
  const auto from = user.find('\n') + 1;
  const auto to = user.find("\n</candidate_profile>");
  EXPECT_EQ(profile_json(sample_profile()), user.substr(from, to - from));
}

TEST(ProfileJsonTest, EmptyProfileShowsTheWholeShape) {
  EXPECT_EQ(profile_json(Profile{}), R"({
  "name": "",
  "email": "",
  "headline": "",
  "location": "",
  "summary": "",
  "links": [],
  "experience": [],
  "education": [],
  "skills": [],
  "languages": [],
  "preferences": {
    "target_roles": [],
    "locations": [],
    "remote_ok": false,
    "relocation_ok": false,
    "salary_floor": null,
    "salary_currency": "",
    "work_authorization": "",
    "needs_sponsorship": false,
    "career_goals": [],
    "energizing": [],
    "draining": [],
    "deal_breakers": []
  }
})");
}

TEST(IndentedJsonTest, PunctuationInsideStringsIsLeftAlone) {
  // The escaped quote does not end the string, so the "]}" after it must not be taken as
  // structure. Empty containers stay on one line, even when nested.
  EXPECT_EQ(indent_json_text(R"({"a,b":"x:{[\"]}","c":[[],{}]})"),
            "{\n  \"a,b\": \"x:{[\\\"]}\",\n  \"c\": [\n    [],\n    {}\n  ]\n}");
  // Here the backslash itself is escaped, so the quote after it does close the string.
  EXPECT_EQ(indent_json_text(R"("a\\")"), R"("a\\")");
  EXPECT_EQ(indent_json_text("[]"), "[]");
}

}  // namespace
}  // namespace marrowin
